#include "common/safe_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace otk {

UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

UniqueFd::~UniqueFd() { reset(); }

int UniqueFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

namespace {

// Removes what stands at `path` only when it is a regular file of ours with
// no other name; anything else is left for O_EXCL to refuse.
bool remove_stale_own_file(const std::string &path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
    errno = EEXIST;
    return false;
  }
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

UniqueFd create_predictable_file(const std::string &path, mode_t mode) {
  if (!remove_stale_own_file(path)) return UniqueFd();
  return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

FILE *open_predictable_stream(const std::string &path, mode_t mode) {
  UniqueFd fd = create_predictable_file(path, mode);
  if (!fd.valid()) return nullptr;
  FILE *stream = ::fdopen(fd.get(), "w");
  if (stream != nullptr) fd.release();
  return stream;
}

}  // namespace otk
