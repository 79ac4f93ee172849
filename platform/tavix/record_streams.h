// The listening end of RPC over TCP, served from a poll set so that a
// descriptor of any number is watched: a loopback listening socket and its
// connections, each cut into records (RPC record marking). Connections that
// sent nothing or only part of a record for long are closed; past a bound of
// connections, once what they sent is read, those that never sent a whole
// record make room first, the longest quiet first.
#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "record_marking.h"

namespace tavix {

// The connections a listener keeps open at most.
inline constexpr std::size_t kMaxConnections = 256;

struct StreamPeer {
  int fd;
  sockaddr_in address;
};

using RecordHandler = std::function<void(std::string &record, const StreamPeer &peer)>;

class RecordStreams {
 public:
  RecordStreams() = default;
  ~RecordStreams() { close_all(); }
  RecordStreams(const RecordStreams &) = delete;
  RecordStreams &operator=(const RecordStreams &) = delete;

  // Listens on the loopback address; the port, 0 on failure (errno set).
  unsigned short open();
  bool is_open() const { return listening_ >= 0; }
  // Closes the listening socket and every connection (after the serve in
  // progress, when called from inside one).
  void close_all();

  std::vector<pollfd> descriptors() const;
  // Accepts and reads what `ready` says is waiting, hands on each whole
  // record, cuts the connections back to the bound, and closes those quiet
  // too long.
  void serve(const std::vector<pollfd> &ready, const RecordHandler &take);

 private:
  using Clock = std::chrono::steady_clock;
  struct Stream {
    sockaddr_in address;
    RecordCutter records;
    Clock::time_point heard;
    bool spoke = false;  // has sent a whole record
  };

  void accept_waiting(const RecordHandler &take);
  void read_from(int fd, const RecordHandler &take);
  void read_all_waiting(const RecordHandler &take);
  void close_one();
  void close_stream(int fd);
  void close_quiet();

  int listening_ = -1;
  std::map<int, Stream> streams_;
  bool serving_ = false;
  bool close_after_serve_ = false;
};

// Writes `record` with its record mark on `fd` if the connection takes it
// at once; false otherwise.
bool send_record(int fd, const std::string &record);

}  // namespace tavix
