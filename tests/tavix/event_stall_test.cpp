// A listener in another process, and this process committing while local
// peers get in its way: the listener stopped (SIGSTOP) during a burst of
// one-element commits, stopped while connection attempts fill its accept
// queue, or crowded by connections that each send one whole record. Each
// time its picture of the elements ends equal to the database's.
#include <gtest/gtest.h>

#include <poll.h>
#include <rpc/pmap_clnt.h>
#include <signal.h>
#include <sys/wait.h>
#include <tavix.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "connection_flood.h"
#include "event_stream.h"
#include "otkdb.h"
#include "otkdb_listeners.h"
#include "program_run.h"
#include "temporary_database.h"

namespace {

constexpr unsigned long kProcedure = 23;
constexpr int kCommitsBefore = 200;
constexpr int kCommitsStopped = 3000;
constexpr int kCommitsAfter = 300;
// While stopped, every this many commits one element is deleted for good.
constexpr int kDeleteEvery = 50;
// Long names fill the listener's stream sooner.
constexpr std::size_t kNameBytes = 600;
constexpr int kListenerPatienceMs = 60000;
const std::string kAgain = "added-again";
const std::string kLast = "last";
const std::string kOtkdbTool = std::string(OTK_BINARY_DIR) + "/testing/otkdb_tool/otkdb_tool";

struct Picture {
  std::set<std::string> elements;
  int messages = 0;
  int rereads = 0;
};

Picture &picture() {
  static Picture kept;
  return kept;
}

std::set<std::string> stored_elements() {
  std::set<std::string> found;
  void *handle = otkdb_enumerate_elements(nullptr, 0);
  if (!handle) return found;
  while (const char *name = otkdb_get_next_element(handle)) found.insert(name);
  otkdb_free_enumeration_handle(handle);
  return found;
}

// What the overview does, on a set of names.
void apply(unsigned, char *, char *, char *, unsigned, timeval, unsigned flags) {
  ++picture().messages;
  if (flags & TAVIX_FLAG_MISSED) {
    ++picture().rereads;
    picture().elements = stored_elements();
    return;
  }
  Tavix_data data;
  while (tavix_fetch_data(&data)) {
    if (data.type != TAVIX_TYPE_STRING) continue;
    const std::string name(static_cast<char *>(data.value), data.length);
    if (std::strcmp(data.name, "created") == 0) picture().elements.insert(name);
    if (std::strcmp(data.name, "deleted") == 0) picture().elements.erase(name);
  }
}

// The listener: registers, says 'r' and its program on `out`, serves until
// its picture has the last element, writes the picture to `report` and
// says 'd'.
[[noreturn]] void listen_until_last(const std::string &report, int out) {
  unsigned long program = TAVIX_ANY, version = TAVIX_ANY;
  const timeval timeout{30, 0};
  unsigned long number = 0;
  if (otkdb_open()) number = tavix_register_callback(apply, &program, &version, TAVIX_SERVICE_EVENTS, kProcedure);
  if (!number || !tavix_register_rendez("localhost", "localhost", number, TAVIX_SERVICE_EVENTS,
                                        TAVIX_DB_EVENT_PROGRAM, TAVIX_DB_EVENT_VERSION, &timeout))
    _exit(1);
  // What was there before it registered, as the overview reads its view.
  picture().elements = stored_elements();
  (void)!write(out, "r", 1);
  (void)!write(out, &program, sizeof program);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kListenerPatienceMs);
  while (!picture().elements.count(kLast) && std::chrono::steady_clock::now() < limit) {
    std::vector<pollfd> ready = tavix_service_descriptors();
    poll(ready.data(), ready.size(), 100);
    tavix_serve(ready);
  }
  {
    std::ofstream written(report);
    written << picture().messages << " " << picture().rereads << "\n";
    for (const std::string &name : picture().elements) written << name << "\n";
  }
  tavix_unregister_rendez("localhost", "localhost", number, TAVIX_SERVICE_EVENTS, TAVIX_DB_EVENT_PROGRAM,
                          TAVIX_DB_EVENT_VERSION, &timeout);
  tavix_unregister_callback(number, TAVIX_SERVICE_EVENTS);
  (void)!write(out, "d", 1);
  _exit(0);
}

char next_byte(int in) {
  pollfd watch{in, POLLIN, 0};
  char byte = 0;
  if (poll(&watch, 1, kListenerPatienceMs) != 1 || read(in, &byte, 1) != 1) return 0;
  return byte;
}

unsigned short port_of(unsigned long program) {
  sockaddr_in loopback{};
  loopback.sin_family = AF_INET;
  loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return pmap_getport(&loopback, program, 1, IPPROTO_TCP);
}

std::string long_name(int number) {
  std::string name = "element-" + std::to_string(number) + "-";
  name.resize(kNameBytes, 'x');
  return name;
}

bool add(const std::string &name) {
  otkdb_buffer buf;
  return otkdb_init_buffer(name.c_str(), "component.PC", buf) && otkdb_add(buf);
}

struct Report {
  int messages = 0;
  int rereads = 0;
  std::set<std::string> elements;
};

// A listener in a process of its own and this process committing.
class ListenerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    int answers[2];
    ASSERT_EQ(pipe(answers), 0);
    // The listener is forked before this process opens the database.
    listener_ = fork();
    if (listener_ == 0) listen_until_last(report_path(), answers[1]);
    close(answers[1]);
    answers_ = answers[0];
    ASSERT_EQ(next_byte(answers_), 'r');
    unsigned long program = 0;
    ASSERT_EQ(read(answers_, &program, sizeof program), static_cast<ssize_t>(sizeof program));
    port_ = port_of(program);
    ASSERT_NE(port_, 0);
    ASSERT_TRUE(database_.open());
  }
  void TearDown() override {
    if (listener_ > 0) {
      kill(listener_, SIGKILL);
      waitpid(listener_, nullptr, 0);
    }
    if (answers_ >= 0) close(answers_);
  }

  std::string report_path() const { return database_.dir() + "/picture"; }

  // Commits the last element and takes the listener's picture once it has it.
  Report report_after_last() {
    Report report;
    if (!add(kLast) || next_byte(answers_) != 'd') {
      ADD_FAILURE() << "the listener did not see the last element";
      return report;
    }
    int status = -1;
    waitpid(listener_, &status, 0);
    listener_ = -1;
    EXPECT_EQ(status, 0);
    std::ifstream written(report_path());
    written >> report.messages >> report.rereads;
    for (std::string name; written >> name;) report.elements.insert(name);
    return report;
  }

  TemporaryDatabase database_;
  pid_t listener_ = -1;
  int answers_ = -1;
  unsigned short port_ = 0;
};

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ListenerProcess, StoppedDuringABurstEndsWithTheDatabasesElements) {
  const std::string other = database_.dir() + "/other.otk";
  std::ofstream(other) << "element from-another-process component.PC\n";
  ASSERT_TRUE(add(kAgain));
  int number = 0;
  for (; number < kCommitsBefore; ++number) ASSERT_TRUE(add(long_name(number)));
  const auto stopped_at = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(listener_, SIGSTOP), 0);
  for (int i = 0; i < kCommitsStopped; ++i, ++number) {
    ASSERT_TRUE(add(long_name(number)));
    if (i % kDeleteEvery == 0) {
      ASSERT_TRUE(otkdb_delete(long_name(number / 2).c_str()));
    }
    if (i == kCommitsStopped / 2) {
      ASSERT_TRUE(otkdb_delete(kAgain.c_str()));
      ASSERT_TRUE(add(kAgain));
      // Another process commits too, on a stream of its own.
      ASSERT_EQ(program_run::run(kOtkdbTool, {"load", other}, database_.dir()).status, 0);
    }
  }
  const double stopped_ms = ms_since(stopped_at);
  ASSERT_EQ(kill(listener_, SIGCONT), 0);
  for (int i = 0; i < kCommitsAfter; ++i, ++number) ASSERT_TRUE(add(long_name(number)));
  const auto continued_at = std::chrono::steady_clock::now();
  const Report report = report_after_last();
  const double caught_up_ms = ms_since(continued_at);

  const std::set<std::string> stored = stored_elements();
  EXPECT_TRUE(stored.count(kAgain) && stored.count("from-another-process"));
  EXPECT_EQ(report.elements.size(), stored.size());
  EXPECT_TRUE(report.elements == stored);
  // The burst overflows the stream's bounded queue while the listener is stopped.
  EXPECT_GE(report.rereads, 1);
  const int commits = number + kCommitsStopped / kDeleteEvery + 5;
  std::printf("stopped listener: %d commits (%d while stopped for %.0f ms), the listener took %d messages and "
              "read its view again %d times, its %zu elements equal the database's %zu %.0f ms after the last "
              "commit\n",
              commits, kCommitsStopped, stopped_ms, report.messages, report.rereads, report.elements.size(),
              stored.size(), caught_up_ms);
}

TEST_F(ListenerProcess, CommitAfterTheListenerClosedTheQuietStreamStillArrives) {
  ASSERT_TRUE(add("before"));
  // Past the time after which the listener closes a quiet stream.
  sleep(tavix::kEventStreamIdleSeconds + 2);
  const Report report = report_after_last();
  EXPECT_EQ(report.elements, stored_elements());
  EXPECT_TRUE(report.elements.count("before"));
  EXPECT_EQ(report.rereads, 0);
}

// Connections that each send one whole record at once and come back
// whenever they are closed, more of them than the listener keeps open.
constexpr int kWholeRecordConnections = 300;
constexpr long kWholeRecordConnectsMost = 200000;
constexpr int kFloodCommits = 30;
constexpr auto kFloodCommitPause = std::chrono::milliseconds(100);
// More connection attempts than a listening socket's queue holds.
constexpr int kQueueFillAttempts = 4300;

void expect_picture_of_database(const Report &report, const char *flood, int commits, const std::string &more) {
  const std::set<std::string> stored = stored_elements();
  EXPECT_EQ(report.elements.size(), stored.size());
  std::string differ;
  for (const std::string &name : stored)
    if (!report.elements.count(name)) differ += " missing " + name.substr(0, 12);
  for (const std::string &name : report.elements)
    if (!stored.count(name)) differ += " extra " + name.substr(0, 12);
  EXPECT_TRUE(report.elements == stored) << flood << ":" << differ;
  std::printf("%s: %d commits sent events, the listener heard %d of them and read its view again %d times; "
              "its %zu elements equal the database's %zu%s\n",
              flood, commits, report.messages - report.rereads, report.rereads, report.elements.size(), stored.size(),
              more.c_str());
}

TEST_F(ListenerProcess, CrowdedByConnectionsThatEachSendAWholeRecordItMissesNoCommit) {
  flood::WholeRecords crowd(port_, kWholeRecordConnections, kWholeRecordConnectsMost);
  int commits = 0;
  // Other processes commit, each on a new stream, and this one on its kept one.
  const std::string fixture = database_.dir() + "/flood.otk";
  for (int i = 0; i < kFloodCommits; ++i, ++commits) {
    std::ofstream(fixture) << "element " << long_name(i) << " component.PC\n";
    ASSERT_EQ(program_run::run(kOtkdbTool, {"load", fixture}, database_.dir()).status, 0);
    if (i % 3 == 2) {
      ASSERT_TRUE(otkdb_delete(long_name(i - 1).c_str()));
      ++commits;
    }
    std::this_thread::sleep_for(kFloodCommitPause);
  }
  crowd.stop();
  EXPECT_EQ(otkdb_count_listeners(), 1);
  const Report report = report_after_last();
  expect_picture_of_database(report, "whole-record flood", commits + 1,
                             " (" + std::to_string(crowd.made()) + " flood connections, " +
                                 std::to_string(crowd.closed_by_listener()) + " closed by the listener)");
}

bool registered_within_patience() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kListenerPatienceMs);
  while (otkdb_count_listeners() != 1 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return otkdb_count_listeners() == 1;
}

TEST_F(ListenerProcess, StoppedWhileAttemptsFillItsAcceptQueueItRegistersAgain) {
  ASSERT_EQ(kill(listener_, SIGSTOP), 0);
  std::vector<int> attempts;
  for (int i = 0; i < kQueueFillAttempts; ++i) attempts.push_back(flood::attempt_connection(port_));
  // The commit cannot reach the listener and takes its registration away.
  ASSERT_TRUE(add("while-stopped"));
  EXPECT_EQ(otkdb_count_listeners(), 0);
  ASSERT_EQ(kill(listener_, SIGCONT), 0);
  for (int fd : attempts)
    if (fd >= 0) close(fd);
  int commits = 1;
  for (int i = 0; i < kFloodCommits; ++i, ++commits) {
    ASSERT_TRUE(add(long_name(i)));
    std::this_thread::sleep_for(kFloodCommitPause);
  }
  EXPECT_TRUE(registered_within_patience());
  const Report report = report_after_last();
  EXPECT_GE(report.rereads, 1);
  EXPECT_TRUE(report.elements.count("while-stopped"));
  expect_picture_of_database(report, "full accept queue", commits + 1, "");
}

}  // namespace
