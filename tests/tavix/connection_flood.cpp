#include "connection_flood.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace flood {

namespace {

// A call of the null procedure of a program nobody serves, with its record
// mark: what any RPC client may send to find out whether a port answers.
std::string null_call_record() {
  const std::uint32_t units[] = {0x80000028, 0x1234, 0, 2, 0x2fffff01, 1, 0, 0, 0, 0, 0};
  std::string record;
  for (std::uint32_t unit : units)
    for (int shift = 24; shift >= 0; shift -= 8) record += static_cast<char>(unit >> shift);
  return record;
}

constexpr int kPollMs = 20;

}  // namespace

int attempt_connection(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 || errno == EINPROGRESS) return fd;
  close(fd);
  return -1;
}

WholeRecords::WholeRecords(unsigned short port, int connections, long most)
    : port_(port), connections_(connections), most_(most), thread_([this] { run(); }) {}

void WholeRecords::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void WholeRecords::start(int &fd) {
  if (made_ >= most_) return;
  fd = attempt_connection(port_);
  if (fd >= 0) ++made_;
}

// What the listener answers is read and thrown away; its close (or a
// failed connection) makes the slot connect again.
void WholeRecords::serve(std::vector<int> &fds) {
  std::vector<pollfd> watched;
  for (int fd : fds) watched.push_back(pollfd{fd, POLLIN, 0});
  poll(watched.data(), watched.size(), kPollMs);
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i] < 0 || watched[i].revents == 0) continue;
    char answer[512];
    if (recv(fds[i], answer, sizeof answer, MSG_DONTWAIT) > 0) continue;
    ++closed_;
    close(fds[i]);
    fds[i] = -1;
  }
}

void WholeRecords::run() {
  static const std::string record = null_call_record();
  std::vector<int> fds(static_cast<std::size_t>(connections_), -1);
  std::vector<bool> sent(fds.size(), false);
  while (!stopping_) {
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i] < 0) {
        start(fds[i]);
        sent[i] = false;
      }
      if (fds[i] < 0 || sent[i]) continue;
      // Sent as soon as the connection is up.
      sent[i] = send(fds[i], record.data(), record.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
                static_cast<ssize_t>(record.size());
    }
    serve(fds);
  }
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

}  // namespace flood
