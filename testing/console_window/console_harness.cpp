/*
 * Talks to the program named by OTK_CONSOLE_WINDOW in lockstep: one "ready" line after the start,
 * then one reply line read for each command written.
 */
#include "console_harness.h"

namespace otk_testing {

ConsoleWindow::ConsoleWindow(const std::vector<std::string> &options) : program_(command_line(options)) {
  ready_ = program_.running() && program_.read_line() == "ready";
}

std::vector<std::string> ConsoleWindow::command_line(const std::vector<std::string> &options) {
  std::vector<std::string> words{OTK_CONSOLE_WINDOW};
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

bool ConsoleWindow::send(const std::string &command) {
  // The chain stops at the first failure, so no reply is awaited for an unsent command.
  return running() && program_.write_line(command) && program_.read_line() == "ok";
}

}  // namespace otk_testing
