// Starts the stand-in console window for a test and drives it through its
// command pipe.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace otk_testing {

class ConsoleWindow {
 public:
  // Starts the console with these options (see console_window.cpp) and waits
  // until its windows are on the display.
  explicit ConsoleWindow(const std::vector<std::string> &options);
  ~ConsoleWindow();
  ConsoleWindow(const ConsoleWindow &) = delete;
  ConsoleWindow &operator=(const ConsoleWindow &) = delete;

  bool running() const { return pid_ > 0; }
  // Sends one command; true when the console answered "ok".
  bool send(const std::string &command);
  // Closes the console and waits until its windows are gone.
  void close();

 private:
  std::string read_line();

  pid_t pid_ = -1;
  int to_console_ = -1;
  int from_console_ = -1;
};

}  // namespace otk_testing
