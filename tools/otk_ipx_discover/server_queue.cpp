/*
 * Passes the server list through a pipe as raw fixed-size records. send_queue ends the list with a
 * zeroed record tagged "end", and read_queue stops at that tag without appending the record.
 */
#include "server_queue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "messages.h"

namespace {

constexpr const char *kEndTag = "end";

bool debugging() { return global.debugLevel != 0; }

void write_record(int fd, const Server &record) {
  ssize_t written;
  // An interrupted write is repeated; any other failure is reported only when debugging, and
  // sending goes on with the next record.
  do {
    written = ::write(fd, &record, sizeof record);
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(sizeof record) && debugging())
    std::fputs(ipx::text::kDataWriteError, stderr);
}

}  // namespace

void send_queue(int fd, const ServerList &servers) {
  for (const auto &record : servers) write_record(fd, *record);
  Server terminator{};
  copyServerField(terminator.tag, sizeof terminator.tag, kEndTag);
  write_record(fd, terminator);
}

void read_queue(int fd, std::vector<Server> &servers) {
  for (;;) {
    Server record{};
    const ssize_t got = ::read(fd, &record, sizeof record);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (debugging()) std::fputs(ipx::text::kChildReadFailed, stderr);
      return;
    }
    // End of file: every writing end of the pipe is closed.
    if (got == 0) return;
    if (got != static_cast<ssize_t>(sizeof record)) continue;
    if (debugging()) std::fputs(ipx::text::kChildReadOk, stderr);
    // The width bounds the comparison, so a tag without a NUL is not read past its field.
    if (strncmp(record.tag, kEndTag, sizeof record.tag) == 0) {
      if (debugging()) std::fputs(ipx::text::kChildReadFinish, stderr);
      return;
    }
    servers.push_back(record);
  }
}
