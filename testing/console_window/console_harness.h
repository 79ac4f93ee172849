// Starts the stand-in console window for a test and drives it through its
// command pipe.
#pragma once

#include <string>
#include <vector>

#include "piped_program.h"

namespace otk_testing {

class ConsoleWindow {
 public:
  // Starts the console with these options (see console_window.cpp) and waits
  // until its windows are on the display.
  explicit ConsoleWindow(const std::vector<std::string> &options);

  bool running() const { return ready_ && program_.running(); }
  // Sends one command; true when the console answered "ok".
  bool send(const std::string &command);
  // Closes the console and waits until its windows are gone.
  void close() { program_.stop(); }

 private:
  static std::vector<std::string> command_line(const std::vector<std::string> &options);

  PipedProgram program_;
  bool ready_ = false;
};

}  // namespace otk_testing
