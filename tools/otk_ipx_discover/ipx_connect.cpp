#include "ipx_connect.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/safe_file.h"
#include "global.h"
#include "ipx_results.h"
#include "messages.h"
#include "user_dirs.h"

IpxConnect ipxconnect;

namespace {

// Must stay larger than kFirstChunkSize, because connect_request puts a NUL after a full first
// chunk.
constexpr std::size_t kBufferSize = 522;
constexpr int kTimeoutMilliseconds = kAgentTimeoutSeconds * 1000;
// The reply header puts its keyword and a blank before the generation.
constexpr std::size_t kGenerationOffset = 7;

void console(const char *line) { global.put(line); }

void debug(const char *line) {
  if (global.debugLevel != 0) std::fputs(line, stderr);
}

void systemError(const char *what, int error) { std::fprintf(stderr, "%s: %s\n", what, std::strerror(error)); }

enum class Wait { Ready, TimedOut, Failed };

// The limit applies to a single wait, not to the whole exchange, and starts afresh after a signal.
// Ready also covers an error or hang-up on the descriptor, which the caller's next socket call
// then reports.
Wait waitFor(int fd, short events) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, kTimeoutMilliseconds);
    if (ready > 0) return Wait::Ready;
    if (ready == 0) return Wait::TimedOut;
    if (errno != EINTR) return Wait::Failed;
  }
}

// Makes the socket non-blocking for the connect alone, so that poll can limit the wait, and
// restores the old flags afterwards so that the later send blocks as usual. On the time-out path
// the flags stay changed, which does not matter as the caller closes the socket.
bool connectWithin(int fd, const sockaddr_in &address, int &error) {
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
  if (result != 0 && errno == EINPROGRESS) {
    if (waitFor(fd, POLLOUT) != Wait::Ready) {
      error = ETIMEDOUT;
      return false;
    }
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    result = error == 0 ? 0 : -1;
  } else if (result != 0) {
    error = errno;
  }
  ::fcntl(fd, F_SETFL, flags);
  return result == 0;
}

enum class Received { Bytes, Closed, TimedOut, Failed };

Received receive(int fd, char *into, std::size_t room, std::size_t &count, int &error) {
  if (waitFor(fd, POLLIN) == Wait::TimedOut) return Received::TimedOut;
  ssize_t n;
  do n = ::recv(fd, into, room, 0);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    error = errno;
    return Received::Failed;
  }
  // Set to 0 when the agent closes, and left untouched on a time-out or failure.
  count = static_cast<std::size_t>(n);
  return n == 0 ? Received::Closed : Received::Bytes;
}

bool writeAll(int fd, const char *data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

otk::UniqueFd openEmptiedReplyFile() {
  const std::string directory = get_otkdb_dir();
  ::mkdir(directory.c_str(), 0700);
  const std::string path = directory + "dumpfile";
  // O_TRUNC removes the previous reply, and O_NOFOLLOW makes the open fail if the file name itself
  // is a symbolic link.
  return otk::UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
}

// The agent's error code: the number after the first blank, 0 when none.
int errorCodeOf(std::string_view reply) {
  const std::size_t blank = reply.find(' ');
  if (blank == std::string_view::npos) return 0;
  return std::atoi(std::string(reply.substr(blank + 1)).c_str());
}

}  // namespace

// Only the full four-part form passes: "10.1" is rejected, as is a null pointer.
bool isDottedQuad(const char *ip) {
  in_addr parsed;
  return ip != nullptr && ::inet_pton(AF_INET, ip, &parsed) == 1;
}

IpxConnect::IpxConnect() : buffer(std::make_unique<char[]>(kBufferSize)) {}

GeneralId *IpxConnect::entryOf(const GeneralId &job) {
  const auto entry = std::find(knownAgents.begin(), knownAgents.end(), job);
  return entry != knownAgents.end() ? &*entry : nullptr;
}

void IpxConnect::group_cmd(GeneralId &job) {
  if (std::strcmp(job.op, "load") == 0) {
    command = loadPrefix + job.passwd;
    std::snprintf(job.stamp, sizeof job.stamp, "%s", kNoGeneration);
    if (GeneralId *entry = entryOf(job))
      *entry = job;
    else
      knownAgents.push_back(job);
    return;
  }
  if (std::strcmp(job.op, "update") != 0) return;
  if (const GeneralId *entry = entryOf(job)) command = updatePrefix + entry->stamp + ";" + entry->passwd;
}

void IpxConnect::keepGeneration(const GeneralId &job) {
  if (GeneralId *entry = entryOf(job)) std::memcpy(entry->stamp, job.stamp, sizeof entry->stamp);
}

void IpxConnect::forgetGeneration(const GeneralId &job) {
  if (GeneralId *entry = entryOf(job)) std::snprintf(entry->stamp, sizeof entry->stamp, "%s", kNoGeneration);
}

bool IpxConnect::hasGeneration(const GeneralId &job) const {
  const auto entry = std::find(knownAgents.begin(), knownAgents.end(), job);
  return entry != knownAgents.end() && std::strcmp(entry->stamp, kNoGeneration) != 0;
}

int IpxConnect::check_response(std::string_view firstChunk) {
  if (firstChunk.substr(0, 5) == "error") {
    const int code = errorCodeOf(firstChunk);
    if (code >= 1 && code <= 7) {
      const ipx::text::AgentErrorText &texts = ipx::text::kAgentErrors[code - 1];
      console(texts.console);
      debug(texts.debug);
      if (code > 3) return failure(texts.cause);
      return ipx::kNothingToDo;
    }
    console(ipx::text::kResponseOk);
    return ipx::kSuccess;
  }
  console(ipx::text::kResponseOk);
  debug(ipx::text::kResponseOkDebug);
  return ipx::kSuccess;
}

void IpxConnect::takeGeneration(GeneralId &job, std::string_view firstChunk) {
  std::string generation;
  if (firstChunk.size() > kGenerationOffset) {
    std::string_view rest = firstChunk.substr(kGenerationOffset);
    rest = rest.substr(0, rest.find(' '));
    for (char c : rest)
      if (c != ';' && c != '\r' && c != '\n' && c != '\0' && generation.size() < kLongestGeneration)
        generation += c;
  }
  if (const GeneralId *entry = entryOf(job)) job = *entry;
  std::snprintf(job.stamp, sizeof job.stamp, "%s", generation.c_str());
}

int IpxConnect::failure(const char *cause) {
  replyFailure = cause;
  return ipx::kFailure;
}

int IpxConnect::connect_request(GeneralId &job) {
  replyFailure = nullptr;
  address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(kAgentPort);
  if (::inet_pton(AF_INET, job.ip, &address.sin_addr) != 1) {
    console(ipx::text::kBadAgentAddress);
    return failure(ipx::text::kCauseBadAddress);
  }
  otk::UniqueFd connection(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  socket = connection.get();
  if (!connection.valid()) {
    systemError(ipx::text::kSocketCreation, errno);
    debug(ipx::text::kCantOpenSocketDebug);
    return failure(ipx::text::kCauseNoSocket);
  }
  const std::string request = command + "\r\n";
  int error = 0;
  if (!connectWithin(connection.get(), address, error)) {
    console(ipx::text::kCantConnect);
    if (global.debugLevel != 0) systemError(ipx::text::kConnectFailed, error);
    debug(ipx::text::kCantConnectDebug);
    return failure(ipx::text::kCauseNotConnected);
  }
  // The agent reads the line up to its NUL byte.
  const ssize_t sent = ::send(connection.get(), request.c_str(), request.size() + 1, MSG_NOSIGNAL);
  if (sent != static_cast<ssize_t>(request.size() + 1)) {
    systemError(ipx::text::kWritingToSocket, errno);
    console(ipx::text::kCantTalk);
    debug(ipx::text::kCantTalkDebug);
    return failure(ipx::text::kCauseRequestNotSent);
  }
  otk::UniqueFd reply = openEmptiedReplyFile();
  if (!reply.valid()) {
    debug(ipx::text::kCantEraseDumpfileDebug);
    return failure(ipx::text::kCauseReplyNotSaved);
  }

  // The first line (or the first 511 bytes) decides what the reply is.
  std::size_t firstLength = 0;
  Received state = Received::Bytes;
  while (firstLength < kFirstChunkSize &&
         std::string_view(buffer.get(), firstLength).find('\n') == std::string_view::npos) {
    std::size_t count = 0;
    state = receive(connection.get(), buffer.get() + firstLength, kFirstChunkSize - firstLength, count, error);
    if (state != Received::Bytes) break;
    firstLength += count;
  }
  if (state == Received::TimedOut) {
    console(ipx::text::kReceiveTimedOut);
    return failure(ipx::text::kCauseReplyBrokeOff);
  }
  if (state == Received::Failed) {
    console(ipx::text::kReceiveError);
    debug(ipx::text::kReceiveErrorDebug);
    return failure(ipx::text::kCauseReplyBrokeOff);
  }
  if (firstLength == 0) {
    console(ipx::text::kNoReply);
    return failure(ipx::text::kCauseNoReply);
  }
  buffer[firstLength] = '\0';
  if (!writeAll(reply.get(), buffer.get(), firstLength)) {
    debug(ipx::text::kWriteIntoFileFailDebug);
    return failure(ipx::text::kCauseReplyNotSaved);
  }
  const std::string_view firstChunk(buffer.get(), firstLength);
  const int classified = check_response(firstChunk);
  if (classified != ipx::kSuccess) return classified;
  takeGeneration(job, firstChunk);

  while (state != Received::Closed) {
    std::size_t count = 0;
    state = receive(connection.get(), buffer.get(), kFirstChunkSize, count, error);
    if (state == Received::TimedOut) {
      console(ipx::text::kReceiveTimedOut);
      return failure(ipx::text::kCauseReplyBrokeOff);
    }
    if (state == Received::Failed) {
      systemError(ipx::text::kReadingFromSocket, error);
      debug(ipx::text::kReceiveMoreErrorDebug);
      return failure(ipx::text::kCauseReplyBrokeOff);
    }
    if (!writeAll(reply.get(), buffer.get(), count)) {
      debug(ipx::text::kWriteIntoFileFailDebug);
      return failure(ipx::text::kCauseReplyNotSaved);
    }
  }
  console(ipx::text::kReceiveFinished);
  return ipx::kSuccess;
}
