// All mode: the activity log read, and its requests killed as the local host
// (named "killtest" in the test's namespace).
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kill_run.h"

namespace {

using namespace kill_test;
using kill_harness::KillAgent;

using kill_harness::Record;

// Gives each test a directory of its own with the path of an activity log in it. The log doesn't
// exist until `write_log` is called, which the test for a missing log depends on.
class AllModeTest : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because `mkdtemp` replaces the X characters in place.
    char dir[] = "/tmp/otk_kill_all.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    log_ = dir_ + "/activity.log";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Replaces the log with the given records. A `tail` whose length is no whole record makes the
  // file look damaged.
  void write_log(const std::vector<Record> &records, const std::string &tail = "") {
    std::ofstream out(log_, std::ios::binary);
    for (const Record &record : records) out << kill_harness::activity_record_bytes(record);
    out << tail;
  }

  // Puts `-A` before the extra options and names the test's log in the configuration file. File
  // names are relative to `/etc`, as the message about the default log shows.
  kill_harness::RunResult run_all(Strings more = {}) {
    more.insert(more.begin(), "-A");
    return run_otk_kill(more, {{"opt/QRVNtool/otk/otk.conf", "# test set-up\nactivity-log " + log_ + "\n"}});
  }

  std::string dir_;
  std::string log_;
};

// The request numbers check how a record is decoded. 0x01020304 must come out as 16909060, where
// reversed bytes would give 67305985, and 0xfffffffe as 4294967294, where a signed reading would
// give -2.
TEST_F(AllModeTest, EveryRecordIsDecodedAndKilled) {
  // With `--empty-log` the agent empties the log itself. The run reports success only if the log
  // is empty in the end, so tests that expect success pass this option.
  KillAgent agent({"--address", "127.0.27.34", "--empty-log", log_});
  ASSERT_TRUE(agent.running());
  write_log({{1700000000, 1, 0x01020304, "127.0.27.34", agent.program()},
             {5, 6, 0xfffffffe, "127.0.27.34", agent.program()}});
  const kill_harness::RunResult run = run_all({"-t", "10"});
  EXPECT_EQ(run.out, "\tKilled all requests\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(agent.kills(), (Strings{"kill2 killtest 16909060", "kill2 killtest 4294967294"}));
}

// Calls `run_with_etc` directly because it needs its own name service set-up. The agent's address
// is found only in the file that `OTK_HOSTS_FILE` names.
TEST_F(AllModeTest, AgentIsReachedByNameFromTheHostsFileAlone) {
  KillAgent agent({"--address", "127.0.27.34", "--empty-log", log_});
  ASSERT_TRUE(agent.running());
  write_log({{1, 2, 77, "127.0.27.34", agent.program()}});
  // The system's own look-ups know no agent and would ask a name server,
  // of which the namespace has none.
  const kill_harness::RunResult run = kill_harness::run_with_etc(
      {kill_harness::built_program("tools/otk_kill/otk_kill"), "-A"},
      {{"opt/QRVNtool/otk/otk.conf", "activity-log " + log_ + "\n"},
       {"nsswitch.conf", "hosts: dns\nrpc: files\n"},
       {"hosts", "127.0.0.1 localhost\n"},
       {"otk_hosts", kHosts}},
      {"OTK_HOSTS_FILE=/etc/otk_hosts"});
  EXPECT_EQ(run.out, "\tKilled all requests\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(agent.kills(), (Strings{"kill2 killtest 77"}));
}

// The kill itself succeeds, but without `--empty-log` the record stays in the log, and that alone
// makes the run fail with status 1.
TEST_F(AllModeTest, LogNotEmptiedIsAFailure) {
  KillAgent agent({"--address", "127.0.27.34"});
  ASSERT_TRUE(agent.running());
  write_log({{1, 2, 3, "127.0.27.34", agent.program()}});
  const kill_harness::RunResult run = run_all();
  EXPECT_EQ(run.out, "\tCouldn't kill all requests\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(agent.kills(), (Strings{"kill2 killtest 3"}));
  // The log is the platform's: read, never written.
  std::ifstream in(log_, std::ios::binary);
  // Compares the whole file byte for byte, so a shortened, extended or altered record would show.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            kill_harness::activity_record_bytes({1, 2, 3, "127.0.27.34", agent.program()}));
}

// Two records are duplicates when agent address, program, version and request number agree. Of the
// four, only the second is skipped; request 41 and version 11 each make a record of their own.
TEST_F(AllModeTest, DuplicatesAreSkipped) {
  KillAgent agent({"--address", "127.0.27.35", "--empty-log", log_});
  ASSERT_TRUE(agent.running());
  // The same request twice (start times play no part), then requests that
  // differ from it in one field each.
  write_log({{1, 1, 40, "127.0.27.35", agent.program()},
             {2, 2, 40, "127.0.27.35", agent.program()},
             {1, 1, 41, "127.0.27.35", agent.program()},
             {1, 1, 40, "127.0.27.35", agent.program(), 11}});
  // Shares address and program number with the first agent, so that the version is the only
  // difference.
  KillAgent version11({"--address", "127.0.27.35", "--version", "11", "--program-base",
                       std::to_string(agent.program())});
  // With another program number the fourth record would never reach this agent, and the test would
  // no longer be about the version.
  ASSERT_EQ(version11.program(), agent.program());
  const kill_harness::RunResult run = run_all({"-d", "1"});
  EXPECT_EQ(run.out, "already killed\n\tKilled all requests\n");
  EXPECT_EQ(agent.kills(), (Strings{"kill2 killtest 40", "kill2 killtest 41"}));
  EXPECT_EQ(version11.kills(), (Strings{"kill2 killtest 40"}));
}

// The agent doesn't offer the kill by request number, so the program falls back to the start time:
// 1700000000 and 123456 from the record are sent, and request number 9 is not.
TEST_F(AllModeTest, AgentWithoutKill2IsKilledByStartTime) {
  KillAgent agent({"--address", "127.0.27.36", "--no-kill2", "--empty-log", log_});
  ASSERT_TRUE(agent.running());
  // A kill by start time is not remembered, so the duplicate is killed again.
  write_log({{1700000000, 123456, 9, "127.0.27.36", agent.program()},
             {1700000000, 123456, 9, "127.0.27.36", agent.program()}});
  const kill_harness::RunResult run = run_all();
  EXPECT_EQ(run.out, "\tKilled all requests\n");
  EXPECT_EQ(agent.kills(), (Strings{"kill killtest 1700000000 123456", "kill killtest 1700000000 123456"}));
}

TEST_F(AllModeTest, TimedOutKillIsTriedOnceMore) {
  // The agent is busy with the late answer for a second of the retry's two.
  KillAgent agent({"--address", "127.0.27.37", "--answers", "late,ok", "--late-ms", "3000", "--empty-log", log_});
  ASSERT_TRUE(agent.running());
  write_log({{1, 2, 3, "127.0.27.37", agent.program()}});
  const kill_harness::RunResult run = run_all({"-t", "2"});
  EXPECT_EQ(run.out, "\tTimed out killing request: retrying ...\n\tKilled all requests\n");
  // A time-out ends only the waiting. The first call had reached the agent, which therefore lists
  // the same request twice.
  EXPECT_EQ(agent.kills(), (Strings{"kill2 killtest 3", "kill2 killtest 3"}));
}

// One retry is the limit, and giving up on a record doesn't end the run.
TEST_F(AllModeTest, SecondTimeOutGivesUpAndTheNextRecordIsHandled) {
  // Each answer takes 1.5 seconds against a time-out of 1. The first call expires at second 1 and
  // the retry at about second 2, while the agent is free for the retry at 1.5 and would answer it
  // at 3.
  KillAgent slow({"--address", "127.0.27.37", "--answers", "late", "--late-ms", "1500"});
  KillAgent quick({"--address", "127.0.27.38"});
  ASSERT_TRUE(slow.running() && quick.running());
  write_log({{1, 2, 3, "127.0.27.37", slow.program()}, {4, 5, 6, "127.0.27.38", quick.program()}});
  const kill_harness::RunResult run = run_all({"-t", "1"});
  const std::string retrying = "\tTimed out killing request: retrying ...\n";
  const std::string giving_up = "\tCannot kill request: the call timed out";
  // Only the beginning and the end of the output are compared; the text between "timed out" and ",
  // giving up." is left open.
  EXPECT_EQ(run.out.substr(0, retrying.size() + giving_up.size()), retrying + giving_up) << run.out;
  EXPECT_NE(run.out.find(", giving up.\n\tCouldn't kill all requests\n"), std::string::npos) << run.out;
  EXPECT_EQ(slow.kills(), (Strings{"kill2 killtest 3", "kill2 killtest 3"}));
  EXPECT_EQ(quick.kills(), (Strings{"kill2 killtest 6"}));
}

// Both agents share one address and are told apart by program number. A request that no longer
// exists prints nothing, so the single error line belongs to the second record.
TEST_F(AllModeTest, NoSuchRequestIsSilentOtherErrorsAreReported) {
  KillAgent gone({"--address", "127.0.27.39", "--answers", "nosuch"});
  KillAgent failing({"--address", "127.0.27.39", "--answers", "error:9"});
  ASSERT_TRUE(gone.running() && failing.running());
  write_log({{1, 1, 1, "127.0.27.39", gone.program()}, {2, 2, 2, "127.0.27.39", failing.program()}});
  const kill_harness::RunResult run = run_all();
  EXPECT_EQ(run.out,
            "\tCannot kill request: the agent answered with error 9 (answer of agenthost39)\n"
            "\tCouldn't kill all requests\n");
  EXPECT_EQ(gone.kills().size(), 1u);
  EXPECT_EQ(failing.kills().size(), 1u);
}

// An unknown address is skipped with a line on the error output. The run still counts as a
// success, because the kill of the second record empties the log.
TEST_F(AllModeTest, UnknownAgentAddressIsReportedAndTheNextRecordHandled) {
  KillAgent agent({"--address", "127.0.27.38", "--empty-log", log_});
  ASSERT_TRUE(agent.running());
  write_log({{1, 1, 1, "127.0.27.99", agent.program()}, {2, 2, 2, "127.0.27.38", agent.program()}});
  const kill_harness::RunResult run = run_all();
  EXPECT_EQ(run.err, "otk_cmd: unknown host: 127.0.27.99\n");
  EXPECT_EQ(run.out, "\tKilled all requests\n");
  EXPECT_EQ(agent.kills(), (Strings{"kill2 killtest 2"}));
}

// The first record is whole and its agent is running, yet it isn't killed: the log is read to its
// end before the first kill, and 8 stray bytes refuse it entirely.
TEST_F(AllModeTest, CorruptedTailEndsTheRunBeforeAnyKill) {
  KillAgent agent({"--address", "127.0.27.34"});
  ASSERT_TRUE(agent.running());
  write_log({{1, 1, 1, "127.0.27.34", agent.program()}}, std::string(8, 'x'));
  const kill_harness::RunResult run = run_all();
  EXPECT_EQ(run.out, "\t" + log_ + " is currupted\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(agent.kills().empty());
}

// No log means no requests, which is a success; reading must not leave an empty file behind.
TEST_F(AllModeTest, MissingLogHasNothingToKillAndIsNotCreated) {
  const kill_harness::RunResult run = run_all();
  EXPECT_EQ(run.out, "\tKilled all requests\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(std::filesystem::exists(log_));
}

TEST_F(AllModeTest, LogLockedByAnotherProcessIsReported) {
  KillAgent agent({"--address", "127.0.27.34"});
  ASSERT_TRUE(agent.running());
  write_log({{1, 1, 1, "127.0.27.34", agent.program()}});
  const int fd = open(log_.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // Zero-initialised, so start and length are 0 and the lock reaches from the first byte to the
  // end of the file, however long it is.
  flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // Such a lock belongs to this process and isn't inherited by a child, so the program started
  // next runs into it. Closing any descriptor of the log here would release it, which is why
  // `close` comes after the run.
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  const kill_harness::RunResult run = run_all();
  close(fd);
  EXPECT_EQ(run.err, "\tCannot lock " + log_ + ": locked by process " + std::to_string(getpid()) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(agent.kills().empty());
}

// The configuration file exists but lacks the key. Only the message is compared, not the output or
// status of the run on the default log.
TEST_F(AllModeTest, LogNotConfiguredFallsBackToTheDefault) {
  const kill_harness::RunResult run = run_otk_kill({"-A"}, {{"opt/QRVNtool/otk/otk.conf", "other-key 1\n"}});
  EXPECT_EQ(run.err,
            "\tCannot find \"activity-log\" in \"/etc/opt/QRVNtool/otk/otk.conf\"; using default activity logfile: "
            "\"/var/opt/QRVNtool/otk/activity.log\"\n");
}

}  // namespace
