// Database events: after a commit, the committing process tells every
// listener of this host (other than itself) what the commit changed, and
// removes a listener that cannot be reached.
#include "connection.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "connection.h"
#include "event_stream.h"
#include "local_host.h"
#include "otkdb_changes.h"
#include "otkdb_limits.h"
#include "rpc_stream.h"
#include "tavix.h"
#include "tavix_rpc.h"

namespace otkdb {

namespace {

struct Listener {
  std::string host;
  unsigned long program;
  unsigned long version;
  unsigned long procedure;
  long pid;
  long long first_number = 0;  // of the commit's first message to it
};

// The listeners to send to: those of this host, but not this process's own,
// which could not take a call while it makes one. The host's name is asked
// for only when somebody listens.
std::vector<Listener> listeners_to_tell(Connection &connection) {
  std::vector<Listener> found;
  std::string host;
  StatementUse use(connection.statement(Sql::AllListeners));
  while (use.step() == SQLITE_ROW) {
    if (host.empty()) host = tavix::this_host_name();
    Listener each{std::string(use.bytes(0)), static_cast<unsigned long>(use.integer(1)),
                  static_cast<unsigned long>(use.integer(2)), static_cast<unsigned long>(use.integer(3)),
                  static_cast<long>(use.integer(4))};
    if (each.host == host && each.pid != getpid()) found.push_back(std::move(each));
  }
  return found;
}

struct Change {
  sqlite3_int64 sequence;
  std::string kind;
  std::string element;
};

std::vector<Change> changes_between(Connection &connection, sqlite3_int64 first, sqlite3_int64 last) {
  std::vector<Change> found;
  for (sqlite3_int64 after = first - 1; after < last;) {
    StatementUse use(connection.statement(Sql::NextChange));
    use.bind(static_cast<long long>(after));
    if (use.step() != SQLITE_ROW) break;
    after = use.integer(0);
    if (after > last) break;
    found.push_back(Change{after, std::string(use.bytes(2)), std::string(use.bytes(1))});
  }
  return found;
}

// The changes cut into messages that each stay well within what a listener
// takes in one record.
std::vector<std::vector<tavix_db_change>> messages_of(std::vector<Change> &changes) {
  std::vector<std::vector<tavix_db_change>> messages(1);
  std::size_t bytes = 0;
  for (Change &change : changes) {
    if (messages.back().size() == TAVIX_EVENT_CHANGES_MAX || bytes + change.element.size() > kEventMessageBytes) {
      messages.emplace_back();
      bytes = 0;
    }
    messages.back().push_back(tavix_db_change{change.sequence, change.kind.data(), change.element.data()});
    bytes += change.element.size();
  }
  return messages;
}

using ListenerKey = std::pair<unsigned long, unsigned long>;
using Clock = std::chrono::steady_clock;

// The one stream to a listener, kept from one commit to the next: a
// discovery run commits thousands of times, and each new connection would
// cost a rpcbind look-up and a connect.
struct Stream {
  tavix::ClientHandle client;
  Clock::time_point used;
  unsigned long generation;  // a stream of a parent process is not ours to write on
};

std::map<ListenerKey, Stream> &streams() {
  static std::map<ListenerKey, Stream> kept;
  return kept;
}

// A listener that went away must not end the committing process: a write to
// its connection fails with EPIPE instead of raising SIGPIPE.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~SigpipeHeld() {
    const timespec now{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld &) = delete;
  SigpipeHeld &operator=(const SigpipeHeld &) = delete;

 private:
  sigset_t pipe_;
  sigset_t before_;
};

enum class Sent { Yes, Full, Failed };

// Events are one-way: the call returns once the message is on its way and
// the listener sends no answer, so a listener that is busy (showing a
// notice) holds no commit up and loses nothing its connection can hold.
Sent call(CLIENT *client, const Listener &listener, tavix_event_message &message) {
  SigpipeHeld held;
  const timeval no_wait{0, 0};
  const clnt_stat status =
      clnt_call(client, listener.procedure, reinterpret_cast<xdrproc_t>(xdr_tavix_event_message),
                reinterpret_cast<caddr_t>(&message), tavix::xdr_nothing(), nullptr, no_wait);
  if (status == RPC_TIMEDOUT || status == RPC_SUCCESS) return Sent::Yes;
  rpc_err error{};
  clnt_geterr(client, &error);
  const bool full = status == RPC_CANTSEND && (error.re_errno == EAGAIN || error.re_errno == EWOULDBLOCK);
  return full ? Sent::Full : Sent::Failed;
}

int descriptor_of(CLIENT *client) {
  int fd = -1;
  return clnt_control(client, CLGET_FD, reinterpret_cast<char *>(&fd)) ? fd : -1;
}

// A listener that reads nothing for long fills its connection: the write
// then fails at once instead of waiting, once the bounded buffer is full.
bool bound_and_make_non_blocking(CLIENT *client) {
  const int fd = descriptor_of(client);
  const int buffer = tavix::kEventStreamBufferBytes;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer) != 0) return false;
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The listener closes a stream that was quiet too long and writes on it
// only to refuse a call: a kept stream is used again only while it is
// fresh and has nothing to read.
bool still_usable(const Stream &stream) {
  if (stream.generation != fork_generation()) return false;
  if (Clock::now() - stream.used > std::chrono::seconds(tavix::kEventStreamReuseSeconds)) return false;
  pollfd watch{descriptor_of(stream.client.get()), POLLIN | POLLRDHUP, 0};
  return watch.fd >= 0 && poll(&watch, 1, 0) == 0;
}

Stream *stream_to(const Listener &listener) {
  const ListenerKey key{listener.program, listener.version};
  auto kept = streams().find(key);
  if (kept != streams().end() && still_usable(kept->second)) return &kept->second;
  if (kept != streams().end()) streams().erase(kept);
  const timeval timeout{0, kEventCallMicroseconds};
  tavix::RpcFailure failure;
  tavix::ClientHandle client =
      tavix::registered_client(kEventHost, listener.program, listener.version, timeout, failure);
  if (!client || !bound_and_make_non_blocking(client.get())) return nullptr;
  return &(streams()[key] = Stream{std::move(client), Clock::now(), fork_generation()});
}

Sent send_on_stream(const Listener &listener, tavix_event_message &message) {
  Stream *stream = stream_to(listener);
  if (!stream) return Sent::Failed;
  const Sent sent = call(stream->client.get(), listener, message);
  stream->used = Clock::now();
  if (sent != Sent::Yes) streams().erase(ListenerKey{listener.program, listener.version});
  return sent;
}

// Tells the listener on a new stream that it missed events.
bool tell_missed(const Listener &listener, tavix_event_message message) {
  message.flags |= TAVIX_FLAG_MISSED;
  message.changes = {0, nullptr};
  return send_on_stream(listener, message) == Sent::Yes;
}

// The commit's messages go on the listener's one stream, in order, under
// the numbers the commit gave them. A full stream (the listener stopped
// reading) is given up, never joined by a second one, and the listener
// learns on a new stream that it missed events: it reads its view again,
// which holds the rest of this commit.
bool tell(const Listener &listener, std::vector<std::vector<tavix_db_change>> &messages,
          tavix_event_message &message) {
  message.number = listener.first_number;
  for (std::vector<tavix_db_change> &changes_of_message : messages) {
    message.changes.changes_len = static_cast<u_int>(changes_of_message.size());
    message.changes.changes_val = changes_of_message.data();
    const bool kept = streams().count(ListenerKey{listener.program, listener.version}) != 0;
    Sent sent = send_on_stream(listener, message);
    // A kept stream the listener had closed: once more on a new one.
    if (sent == Sent::Failed && kept) sent = send_on_stream(listener, message);
    if (sent == Sent::Full) return tell_missed(listener, message);
    if (sent == Sent::Failed) return false;
    ++message.number;
  }
  return true;
}

// Streams to listeners that are no longer registered are closed.
void forget_other_streams(const std::vector<Listener> &listeners) {
  for (auto kept = streams().begin(); kept != streams().end();) {
    bool listed = false;
    for (const Listener &each : listeners)
      listed = listed || (each.program == kept->first.first && each.version == kept->first.second);
    kept = listed ? std::next(kept) : streams().erase(kept);
  }
}

// Waits for nobody: a listener another process holds the lock over is
// dropped by a later commit.
void drop(Connection &connection, const Listener &listener) {
  connection.set_lock_wait(LockWait::Never);
  StatementUse use(connection.statement(Sql::DeleteListener));
  use.bind(listener.host).bind(static_cast<long long>(listener.program)).bind(static_cast<long long>(listener.version));
  use.run();
  connection.set_lock_wait(LockWait::Forever);
  streams().erase(ListenerKey{listener.program, listener.version});
}

// What the commit in progress is to send once it has committed.
struct Outgoing {
  std::vector<Change> changes;
  std::vector<Listener> listeners;
};

Outgoing &outgoing() {
  static Outgoing waiting;
  return waiting;
}

// Each listener's messages get the numbers that follow the last it was
// given, in the commit's own transaction: a listener that finds a number
// missing knows it was not told something, and no two commits share one.
bool number_messages(Connection &connection, std::vector<Listener> &listeners, std::size_t count) {
  for (Listener &listener : listeners) {
    StatementUse use(connection.statement(Sql::NumberMessages));
    use.bind(static_cast<long long>(count)).bind(listener.host);
    use.bind(static_cast<long long>(listener.program)).bind(static_cast<long long>(listener.version));
    if (use.step() != SQLITE_ROW) return false;
    listener.first_number = use.integer(0) - static_cast<long long>(count) + 1;
  }
  return true;
}

void send_change_events(Connection &connection, Outgoing &sending) {
  std::vector<std::vector<tavix_db_change>> messages = messages_of(sending.changes);
  std::string group = kEventGroup;
  std::string key = connection.dir();
  tavix_event_message message{};
  message.type = TAVIX_MSG_DB_CHANGE;
  std::string host = tavix::this_host_name();
  message.system = host.data();
  message.group = group.data();
  message.key = key.data();
  message.sent = tavix_request_time{static_cast<int>(std::time(nullptr)), 0};
  for (const Listener &listener : sending.listeners)
    if (!tell(listener, messages, message)) drop(connection, listener);
}

}  // namespace

bool Connection::address_committing_changes() {
  outgoing() = Outgoing{};
  if (first_change_ == 0) return true;
  std::vector<Listener> listeners = listeners_to_tell(*this);
  forget_other_streams(listeners);
  if (listeners.empty()) return true;
  std::vector<Change> changes = changes_between(*this, first_change_, last_change_);
  if (changes.empty()) return true;
  if (!number_messages(*this, listeners, messages_of(changes).size())) return false;
  outgoing() = Outgoing{std::move(changes), std::move(listeners)};
  return true;
}

void Connection::note_change(sqlite3_int64 sequence) {
  if (first_change_ == 0) first_change_ = sequence;
  last_change_ = sequence;
}

void Connection::publish_committed_changes() {
  forget_uncommitted_changes();
  Outgoing sending = std::move(outgoing());
  outgoing() = Outgoing{};
  if (!sending.listeners.empty()) send_change_events(*this, sending);
}

}  // namespace otkdb
