// Runs one of our programs as a user would and collects what it printed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace program_run {

struct Result {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, or -1 when it did not exit normally
};

// Runs program with args in the folder dir; standard input is /dev/null.
// When stdout_path is given, standard output goes to that file instead.
Result run(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
           const std::string &stdout_path = "");

// As run, and calls started (on a thread of its own) with the program's
// process id once it has been started: a test does there what must happen
// while the program runs.
Result run(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
           const std::function<void(pid_t)> &started);

// A program started in the background, its output thrown away, for tests
// that must go on serving (a main loop, RPC calls) while it runs. It is
// killed when the object goes before it has ended.
class Background {
 public:
  Background(const std::string &program, const std::vector<std::string> &args, const std::string &dir);
  ~Background();
  Background(const Background &) = delete;
  Background &operator=(const Background &) = delete;

  // True once it has ended; status() is then its exit status (-1: it did not exit normally).
  bool done();
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// The whole content of a file ("" when it cannot be read).
std::string read_file(const std::string &path);

}  // namespace program_run
