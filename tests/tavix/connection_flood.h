// Local peers that crowd a listener's port: connections that each send one
// whole call record as soon as they are up and connect again whenever the
// listener closes them, run in a thread of their own; and bare connection
// attempts that send nothing.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace flood {

// A connection attempt to `port` on the loopback address that goes on in
// the background; its descriptor, or -1.
int attempt_connection(unsigned short port);

class WholeRecords {
 public:
  // Keeps `connections` up until stopped or `most` connections were made.
  WholeRecords(unsigned short port, int connections, long most);
  ~WholeRecords() { stop(); }
  WholeRecords(const WholeRecords &) = delete;
  WholeRecords &operator=(const WholeRecords &) = delete;

  void stop();
  long made() const { return made_; }
  long closed_by_listener() const { return closed_; }

 private:
  void run();
  void start(int &fd);
  void serve(std::vector<int> &fds);

  unsigned short port_;
  int connections_;
  long most_;
  std::atomic<bool> stopping_ = false;
  std::atomic<long> made_ = 0;
  std::atomic<long> closed_ = 0;
  std::thread thread_;
};

}  // namespace flood
