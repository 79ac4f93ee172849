// A forked helper process that a test talks to through two pipes, one
// byte a message. The child runs its body and ends with _exit, unless the
// body ends it otherwise.
#pragma once

#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class ChildProcess {
 public:
  // body(in, out): in carries the test's bytes, out the child's answers.
  explicit ChildProcess(const std::function<void(int in, int out)> &body) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(to_child[1]);
      close(from_child[0]);
      body(to_child[0], from_child[1]);
      _exit(0);
    }
    close(to_child[0]);
    close(from_child[1]);
    to_child_ = to_child[1];
    from_child_ = from_child[0];
  }
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) kill_now();
    if (to_child_ >= 0) close(to_child_);
    if (from_child_ >= 0) close(from_child_);
  }
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  bool started() const { return pid_ > 0; }
  void send(char message) const { (void)!write(to_child_, &message, 1); }

  // The child's next byte within timeout_ms, or 0 when none came.
  char receive(int timeout_ms) const {
    pollfd watch{from_child_, POLLIN, 0};
    if (poll(&watch, 1, timeout_ms) != 1) return 0;
    char message = 0;
    return read(from_child_, &message, 1) == 1 ? message : 0;
  }

  // Waits for the child to end: its exit status, or -1 when a signal ended it.
  int exit_status() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void kill_now() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    reaped_ = true;
  }

  // Helpers for the child's side.
  static char next(int in) {
    char message = 0;
    return read(in, &message, 1) == 1 ? message : 0;
  }
  static void answer(int out, char message) { (void)!write(out, &message, 1); }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int to_child_ = -1;
  int from_child_ = -1;
};
