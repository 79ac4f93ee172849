// Runs one of our programs as a user would and collects what it printed.
#pragma once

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

// The whole content of a file ("" when it cannot be read).
std::string read_file(const std::string &path);

}  // namespace program_run
