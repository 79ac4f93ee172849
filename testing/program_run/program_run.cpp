/*
 * Starts a child with fork and exec, its standard input on /dev/null, and either waits for it or
 * leaves it in the background. Both run overloads go through run_program, which captures the
 * output over two pipes, reads them until they close and only then collects the exit status.
 * Background sends both streams to /dev/null and collects the status in done() or in its
 * destructor, whichever comes first.
 */
#include "program_run.h"

#include "common/safe_file.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace program_run {
namespace {

// Both ends are close-on-exec, so the program keeps only the copies that dup2 makes as descriptors
// 1 and 2, since dup2 clears that flag.
struct Pipe {
  otk::UniqueFd read, write;
  bool open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read.reset(fds[0]);
    write.reset(fds[1]);
    return true;
  }
};

// Runs in the forked child and leaves by _exit, so the parent's exit handlers and stdio buffers
// are not run or flushed twice. A failed setup or exec shows up as status 127.
[[noreturn]] void exec_child(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
                             int out_fd, int err_fd) {
  int null_fd = ::open("/dev/null", O_RDONLY);
  if (null_fd < 0 || dup2(null_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 || chdir(dir.c_str()) != 0)
    _exit(127);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const auto &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Reads both pipes to their ends, side by side so neither can fill up.
void drain(int out_fd, int err_fd, Result &result) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string *targets[2] = {&result.output, &result.errors};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0 && poll(fds, 2, -1) >= 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<size_t>(n));
        continue;
      }
      // End of file or a read error: poll ignores negative descriptors, so the other pipe can go
      // on alone.
      fds[i].fd = -1;
      --open_count;
    }
  }
}

Result run_program(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
                   const std::string &stdout_path, const std::function<void(pid_t)> &started) {
  Result result;
  Pipe out, err;
  if (!out.open() || !err.open()) return result;
  otk::UniqueFd file;
  if (!stdout_path.empty()) {
    file.reset(::open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file.valid()) return result;
  }
  pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) exec_child(program, args, dir, file.valid() ? file.get() : out.write.get(), err.write.get());
  // The parent's write ends must go before drain, or the pipes would never report end of file.
  out.write.reset();
  err.write.reset();
  // Its output is read meanwhile, so that a full pipe never holds it up.
  std::thread beside;
  if (started) beside = std::thread(started, pid);
  drain(out.read.get(), err.read.get(), result);
  // Joined before waitpid: until the child is reaped its process id cannot be reused, so started
  // never signals a stranger.
  if (beside.joinable()) beside.join();
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace

Result run(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
           const std::string &stdout_path) {
  return run_program(program, args, dir, stdout_path, nullptr);
}

Result run(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
           const std::function<void(pid_t)> &started) {
  return run_program(program, args, dir, "", started);
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Background::Background(const std::string &program, const std::vector<std::string> &args, const std::string &dir) {
  otk::UniqueFd null_fd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!null_fd.valid()) return;
  pid_ = fork();
  if (pid_ == 0) exec_child(program, args, dir, null_fd.get(), null_fd.get());
}

Background::~Background() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool Background::done() {
  if (pid_ <= 0) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Once reaped, the id may belong to another process; -1 keeps the destructor from killing it and
  // makes later calls return true at once.
  pid_ = -1;
  return true;
}

}  // namespace program_run
