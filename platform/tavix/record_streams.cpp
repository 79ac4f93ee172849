#include "record_streams.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "event_stream.h"

namespace tavix {

namespace {

// Bounds of one serve, so that no peer holds the loop for long.
constexpr int kAcceptsPerServe = 64;
constexpr std::size_t kReadBytes = 64 * 1024;

}  // namespace

unsigned short RecordStreams::open() {
  if (listening_ >= 0) close_all();
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const int buffer = kEventStreamBufferBytes;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer) != 0 ||
      bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || listen(fd, SOMAXCONN) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return 0;
  }
  listening_ = fd;
  return ntohs(address.sin_port);
}

void RecordStreams::close_all() {
  if (serving_) {
    close_after_serve_ = true;
    return;
  }
  close_after_serve_ = false;
  for (const auto &[fd, stream] : streams_) ::close(fd);
  streams_.clear();
  if (listening_ >= 0) ::close(listening_);
  listening_ = -1;
}

std::vector<pollfd> RecordStreams::descriptors() const {
  std::vector<pollfd> watched;
  if (listening_ < 0) return watched;
  watched.push_back(pollfd{listening_, POLLIN, 0});
  for (const auto &[fd, stream] : streams_) watched.push_back(pollfd{fd, POLLIN, 0});
  return watched;
}

void RecordStreams::serve(const std::vector<pollfd> &ready, const RecordHandler &take) {
  serving_ = true;
  for (const pollfd &each : ready) {
    if (each.revents == 0 || listening_ < 0) continue;
    if (each.fd == listening_) accept_waiting(take);
    else if (streams_.count(each.fd)) read_from(each.fd, take);
  }
  if (streams_.size() > kMaxConnections) read_all_waiting(take);
  while (streams_.size() > kMaxConnections) close_one();
  close_quiet();
  serving_ = false;
  if (close_after_serve_) close_all();
}

// Connections past the bound are taken in and cut back only once the serve
// has read what they sent: a new connection has had its first record read
// by then, and the one that has really waited longest goes.
void RecordStreams::accept_waiting(const RecordHandler &take) {
  for (int i = 0; i < kAcceptsPerServe; ++i) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int fd = accept4(listening_, reinterpret_cast<sockaddr *>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && !streams_.empty()) {
      read_all_waiting(take);
      if (!streams_.empty()) close_one();
      continue;
    }
    if (fd < 0) return;
    streams_[fd] = Stream{address, {}, Clock::now(), false};
  }
}

void RecordStreams::read_from(int fd, const RecordHandler &take) {
  Stream &stream = streams_.at(fd);
  char bytes[kReadBytes];
  const ssize_t got = ::read(fd, bytes, sizeof bytes);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    close_stream(fd);
    return;
  }
  std::vector<std::string> records;
  const bool sound = stream.records.cut(bytes, static_cast<std::size_t>(got), records);
  // Quiet is counted from the last whole record: bytes that never make one
  // up keep no connection open.
  if (!records.empty()) {
    stream.spoke = true;
    stream.heard = Clock::now();
  }
  const StreamPeer peer{fd, stream.address};
  if (!sound) close_stream(fd);
  for (std::string &record : records) take(record, peer);
}

void RecordStreams::read_all_waiting(const RecordHandler &take) {
  std::vector<int> open;
  for (const auto &[fd, stream] : streams_) open.push_back(fd);
  for (int fd : open)
    if (streams_.count(fd)) read_from(fd, take);
}

// Closes the connection that has waited longest among those that never
// sent a whole record, or else among all; never one that has sent a whole
// record while one that has not is left.
void RecordStreams::close_one() {
  auto chosen = streams_.end();
  for (auto it = streams_.begin(); it != streams_.end(); ++it) {
    if (chosen == streams_.end()) {
      chosen = it;
      continue;
    }
    const bool quieter = it->second.heard < chosen->second.heard;
    if (it->second.spoke == chosen->second.spoke ? quieter : !it->second.spoke) chosen = it;
  }
  if (chosen != streams_.end()) close_stream(chosen->first);
}

void RecordStreams::close_stream(int fd) {
  ::close(fd);
  streams_.erase(fd);
}

void RecordStreams::close_quiet() {
  const Clock::time_point limit = Clock::now() - std::chrono::seconds(kEventStreamIdleSeconds);
  for (auto it = streams_.begin(); it != streams_.end();) {
    if (it->second.heard >= limit) {
      ++it;
      continue;
    }
    ::close(it->first);
    it = streams_.erase(it);
  }
}

bool send_record(int fd, const std::string &record) {
  const std::string marked = marked_record(record);
  return ::send(fd, marked.data(), marked.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(marked.size());
}

}  // namespace tavix
