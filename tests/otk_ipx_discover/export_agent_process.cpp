/*
 * Runs the export agent as a child process for as long as one object lives: the constructor forks
 * and blocks on a pipe until the child prints its first output, and the destructor terminates and
 * reaps it.
 */
#include "export_agent_process.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

ExportAgentProcess::ExportAgentProcess(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), OTK_BINARY_DIR "/testing/export_agent/otk_export_agent");
  int output[2];
  if (pipe(output) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent has to drop its own write end, or read would never see end of file when the child
  // dies without printing.
  close(output[1]);
  char line[64] = {};
  ssize_t length = pid_ > 0 ? read(output[0], line, sizeof line - 1) : -1;
  ready_ = length > 0 && std::string(line).rfind("ready ", 0) == 0;
  close(output[0]);
}

ExportAgentProcess::~ExportAgentProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string exportSample(const std::string &name) { return OTK_SOURCE_DIR "/testing/export_samples/" + name; }
