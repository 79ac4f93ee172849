// A program a test starts and talks to a line at a time through its
// standard input and output.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace otk_testing {

class PipedProgram {
 public:
  // argv[0] is the program's path.
  explicit PipedProgram(const std::vector<std::string> &argv);
  ~PipedProgram();
  PipedProgram(const PipedProgram &) = delete;
  PipedProgram &operator=(const PipedProgram &) = delete;

  bool running() const { return pid_ > 0; }
  bool write_line(const std::string &line);
  // The next line it printed, "" at its end.
  std::string read_line();
  // Ends its input, asks it to go (SIGTERM) and waits for it.
  void stop();

 private:
  pid_t pid_ = -1;
  int to_program_ = -1;
  int from_program_ = -1;
};

}  // namespace otk_testing
