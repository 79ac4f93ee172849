// The server pipe between the two processes: records go whole, in list
// order, and the terminator ends the list.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "server_queue.h"

namespace {

// Both ends start at -1, the mark for "not open". The destructor closes only ends that are still 0
// or above, so it works after a failed pipe() as well as after close_write().
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(ends), 0); }
  ~Pipe() {
    for (int end : ends)
      if (end >= 0) ::close(end);
  }
  void close_write() {
    ::close(ends[1]);
    // Without this reset the destructor would close the same number again, and by then it could
    // belong to another open file.
    ends[1] = -1;
  }
};

std::unique_ptr<Server> agent(const char *name, const char *ip, const char *start_date) {
  auto record = std::make_unique<Server>();
  copyServerField(record->name, sizeof record->name, name);
  copyServerField(record->ip, sizeof record->ip, ip);
  copyServerField(record->passwd, sizeof record->passwd, "pw");
  copyServerField(record->confirm, sizeof record->confirm, "pw");
  copyServerField(record->startDate, sizeof record->startDate, start_date);
  copyServerField(record->startTime, sizeof record->startTime, "12:00pm");
  copyServerField(record->period, sizeof record->period, "0:00");
  record->dateFormat = 1;
  return record;
}

TEST(ServerQueue, TheListArrivesByteForByteInOrderAndStopsAtTheTerminator) {
  ServerList servers;
  servers.push_back(agent("FIRST", "127.31.0.1", "1/1/95"));
  servers.push_back(agent("SECOND", "127.31.0.2", "2/1/96"));
  Pipe pipe;
  // Nothing reads until all the writing is done in this one process, so the records have to fit
  // into the pipe's buffer. A much longer list would block here.
  send_queue(pipe.ends[1], servers);
  // What follows the terminator is not read as an agent.
  Server after = *agent("AFTER", "127.31.0.3", "1/1/1995");
  ASSERT_EQ(::write(pipe.ends[1], &after, sizeof after), static_cast<ssize_t>(sizeof after));
  std::vector<Server> received;
  read_queue(pipe.ends[0], received);
  ASSERT_EQ(received.size(), 2u);
  // memcmp covers the whole struct, including the bytes behind the end of each string, so the pipe
  // has to carry the raw record and not just its texts.
  EXPECT_EQ(std::memcmp(&received[0], servers.front().get(), sizeof(Server)), 0);
  EXPECT_EQ(std::memcmp(&received[1], servers.back().get(), sizeof(Server)), 0);
  // The third record is still in the pipe, which shows that read_queue took exactly two agents and
  // the terminator and did not read ahead.
  Server left{};
  EXPECT_EQ(::read(pipe.ends[0], &left, sizeof left), static_cast<ssize_t>(sizeof left));
  EXPECT_STREQ(left.name, "AFTER");
}

TEST(ServerQueue, EndOfFileOrAShortRecordStopsOrSkips) {
  Pipe pipe;
  Server whole = *agent("WHOLE", "127.31.0.4", "1/1/1995");
  ASSERT_EQ(::write(pipe.ends[1], &whole, sizeof whole), static_cast<ssize_t>(sizeof whole));
  // A short piece is dropped; end of file ends the list without a terminator.
  ASSERT_EQ(::write(pipe.ends[1], "short", 5), 5);
  // read_queue sees end of file only once no write end is open. With this one left open its next
  // read would wait forever.
  pipe.close_write();
  std::vector<Server> received;
  read_queue(pipe.ends[0], received);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_STREQ(received[0].name, "WHOLE");
}

TEST(ServerQueue, AnEmptyListSendsTheTerminatorAlone) {
  Pipe pipe;
  send_queue(pipe.ends[1], ServerList{});
  Server terminator{};
  ASSERT_EQ(::read(pipe.ends[0], &terminator, sizeof terminator), static_cast<ssize_t>(sizeof terminator));
  EXPECT_STREQ(terminator.tag, "end");
  Server zero{};
  std::memcpy(zero.tag, "end", 3);
  EXPECT_EQ(std::memcmp(&terminator, &zero, sizeof zero), 0) << "its other bytes are zero";
}

}  // namespace
