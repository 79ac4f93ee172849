/*
 * Starts a child program with its standard input and output joined to two pipes and exchanges
 * newline-ended lines with it. After a failed start, writes are refused and reads come back empty.
 * Stopping closes the input end, then signals and reaps the child; the output end stays open until
 * destruction, so leftover output can still be read.
 */
#include "piped_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace otk_testing {

PipedProgram::PipedProgram(const std::vector<std::string> &argv) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  std::vector<std::string> words = argv;
  std::vector<char *> pointers;
  for (std::string &word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copies, so the pipes reach the program only as its
  // descriptors 0 and 1.
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the parent kept output[1] open, read_line would never see end of file.
  close(input[0]);
  close(output[1]);
  to_program_ = input[1];
  from_program_ = output[0];
  if (failed == 0) pid_ = pid;
}

PipedProgram::~PipedProgram() {
  stop();
  if (from_program_ >= 0) close(from_program_);
}

bool PipedProgram::write_line(const std::string &line) {
  if (pid_ <= 0 || to_program_ < 0) return false;
  std::string text = line + "\n";
  return write(to_program_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string PipedProgram::read_line() {
  std::string line;
  char c;
  while (from_program_ >= 0 && read(from_program_, &c, 1) == 1) {
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

void PipedProgram::stop() {
  if (to_program_ >= 0) {
    close(to_program_);
    to_program_ = -1;
  }
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Makes a second stop, such as the destructor's, do nothing.
  pid_ = -1;
}

}  // namespace otk_testing
