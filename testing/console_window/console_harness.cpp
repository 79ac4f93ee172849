#include "console_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace otk_testing {

ConsoleWindow::ConsoleWindow(const std::vector<std::string> &options) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    return;
  }
  std::vector<std::string> words{OTK_CONSOLE_WINDOW};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = -1;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  to_console_ = input[1];
  from_console_ = output[0];
  if (failed != 0) return;
  pid_ = pid;
  if (read_line() != "ready") close();
}

ConsoleWindow::~ConsoleWindow() {
  close();
  if (to_console_ >= 0) ::close(to_console_);
  if (from_console_ >= 0) ::close(from_console_);
}

std::string ConsoleWindow::read_line() {
  std::string line;
  char c;
  while (::read(from_console_, &c, 1) == 1) {
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

bool ConsoleWindow::send(const std::string &command) {
  if (pid_ <= 0) return false;
  std::string line = command + "\n";
  if (::write(to_console_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
  return read_line() == "ok";
}

void ConsoleWindow::close() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace otk_testing
