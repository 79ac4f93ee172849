#include "directory_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kRetryPause{100};

otk::UniqueFd openDirectory(const std::string &directory) {
  ::mkdir(directory.c_str(), 0700);
  return otk::UniqueFd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string &directory, int seconds) : directory_(openDirectory(directory)) {
  if (!directory_.valid()) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (::flock(directory_.get(), LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(kRetryPause);
  }
}
