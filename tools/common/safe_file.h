// Creation of files whose names others can predict (logs and scratch files
// under /tmp): never through a link, never into someone else's file.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace otk {

// Owns one file descriptor; closes it when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd &&other) noexcept : fd_(other.release()) {}
  UniqueFd &operator=(UniqueFd &&other) noexcept;
  UniqueFd(const UniqueFd &) = delete;
  UniqueFd &operator=(const UniqueFd &) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Creates `path` anew for writing with O_CREAT|O_EXCL|O_NOFOLLOW. A stale
// regular file of ours under that name is removed first; a link, a file of
// another user or anything else makes the call fail (invalid result, errno set).
UniqueFd create_predictable_file(const std::string &path, mode_t mode = 0600);

// The same, as a stdio stream opened for writing; null on failure.
FILE *open_predictable_stream(const std::string &path, mode_t mode = 0600);

}  // namespace otk
