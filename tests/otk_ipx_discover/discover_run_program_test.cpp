// The window-less discovery program: agents from arguments or a file, the
// console lines on standard output, status 0 when no job is left.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "database_dump.h"
#include "discovery_scratch.h"
#include "export_agent_process.h"
#include "export_generator.h"
#include "otkdb.h"

namespace {

// Runs the discovery program through a shell and checks its exit status and the text it prints. A
// run is reduced to an Outcome, which the two cases compare with the expected lines. The child
// process inherits its hosts file and scratch database folder through the environment, so the
// fixture has to set both before run_program is called.
struct Outcome {
  std::string output;
  int status;
};

constexpr const char *kProgram = OTK_BINARY_DIR "/testing/ipx_discover_run/otk_ipx_discover_run";

// Runs a shell command line, its standard error with its output.
Outcome run_command(const std::string &line) {
  std::string command = line + " 2>&1";
  FILE *program = popen(command.c_str(), "r");
  Outcome outcome{"", -1};
  if (program == nullptr) return outcome;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, program)) > 0) outcome.output.append(chunk, got);
  int status = pclose(program);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

Outcome run_program(const std::string &arguments) { return run_command(std::string(kProgram) + " " + arguments); }

// Runs the program in a mount namespace of its own where `path` is read-only.
Outcome run_program_with_read_only(const std::string &path, const std::string &arguments) {
  return run_command("unshare -m sh -c 'mount --bind " + path + " " + path + " && mount -o remount,bind,ro " + path +
                     " " + path + " && exec " + kProgram + " " + arguments + "'");
}

class DiscoverRunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1); }
  DiscoveryScratch scratch;
};

TEST_F(DiscoverRunProgramTest, AgentsFromArgumentsAndFromAFile) {
  ExportAgentProcess exports({"--address", "127.0.28.51", "--load", exportSample("network_load.exp"), "--count", "2"});
  ASSERT_TRUE(exports.ready());
  std::string list = scratch.path("agents.txt");
  std::ofstream(list) << "# the sample agent\n\nFILE_AGENT,127.0.28.51,secret\n";
  // The second run brings the same export: nothing is added again.
  struct Case {
    std::string arguments;
    bool adds;
  };
  for (const Case &c : {Case{"ARG_AGENT,127.0.28.51,secret", true}, Case{"-f " + list, false}}) {
    SCOPED_TRACE(c.arguments);
    Outcome outcome = run_program(c.arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // Comparing the search result with c.adds checks both directions: the line must appear in the
    // first run and must be missing in the second.
    EXPECT_EQ(outcome.output.find("IPX Discover  : Added IPX-Internetwork to OTK Database\n") != std::string::npos,
              c.adds)
        << outcome.output;
    EXPECT_NE(outcome.output.find("IPX Discover  : The load operation completed at "), std::string::npos);
    EXPECT_NE(outcome.output.find("IPX Discovery Done\n \n"), std::string::npos);
  }
}

TEST_F(DiscoverRunProgramTest, BadAgentsAreRefusedWithTheUsage) {
  const char *cases[] = {"", "NAME,127.0.28.52", "NAME,127.0.28.52,pw,1/1/96", "-f /no/such/file", "-d",
                         "A_NAME_LONGER_THAN_NINETEEN,127.0.28.52,pw"};
  for (const char *arguments : cases) {
    SCOPED_TRACE(arguments);
    Outcome outcome = run_program(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("usage: otk_ipx_discover_run"), std::string::npos) << outcome.output;
  }
}

// Starts the program with one agent, its output going to `output`; as the
// user `user` when one is named.
pid_t start_program(const std::string &agent, const std::string &output, const char *user = nullptr) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (user != nullptr) setenv("OTK_NAME", user, 1);
  const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDOUT_FILENO);
  dup2(file, STDERR_FILENO);
  execl(kProgram, "otk_ipx_discover_run", agent.c_str(), nullptr);
  _exit(127);
}

TEST_F(DiscoverRunProgramTest, RunsOfOneUserAtOnceStoreWhatOneRunStores) {
  const std::string exported = scratch.path("generated.exp");
  ASSERT_TRUE(WriteGeneratedExport(exported, 120));
  ExportAgentProcess exports({"--address", "127.0.28.53", "--load", exported});
  ASSERT_TRUE(exports.ready());
  const std::string agent = "SAME_AGENT,127.0.28.53,secret";
  ASSERT_EQ(run_program(agent).status, 0);
  const std::string alone = dump_database();

  for (int runs : {2, 3}) {
    SCOPED_TRACE(runs);
    DiscoveryScratch together;
    std::vector<pid_t> programs;
    for (int run = 0; run < runs; ++run)
      programs.push_back(start_program(agent, together.path("output" + std::to_string(run))));
    for (int run = 0; run < runs; ++run) {
      int status = -1;
      waitpid(programs[run], &status, 0);
      const std::string output = read_file(together.path("output" + std::to_string(run)));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
      EXPECT_NE(output.find("IPX Discover  : The load operation completed at "), std::string::npos) << output;
      EXPECT_EQ(output.find("Failed"), std::string::npos) << output;
    }
    EXPECT_EQ(dump_database(), alone);
  }
}

constexpr int kFirstBusEnd = 550;  // where a new subnet view's bus line ends
constexpr const char *kLoadFailed = "IPX Discover  : The load operation failed at ";
constexpr const char *kLoadCompleted = "IPX Discover  : The load operation completed at ";
constexpr const char *kReceived = "IPX Discover  : Receive from NetWare Export Agent Services finished\n";
// How long the runs may take to get their replies while the database is
// locked: a run that waits for another's job never gets one meanwhile.
constexpr int kReplyPatienceMs = 10000;
constexpr int kPollMs = 100;
constexpr const char *kFaultReport = "/tmp/otk_disc_fault_report";

void wait_for(pid_t program, const std::string &output) {
  int status = -1;
  waitpid(program, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(output);
}

// The icons of a dump that sit exactly where another one of the same view
// sits: components in every view, and every element of the internetwork
// view, whose networks and the links between them share one grid.
int stacked_components(const std::string &dump) {
  std::set<std::string> spots;
  int stacked = 0;
  std::istringstream lines(dump);
  std::string type;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, name, view, x, y;
    words >> word;
    if (word == "element") words >> name >> type;
    if (word != "view") continue;
    words >> view >> x >> y;
    if (type.rfind("component.", 0) != 0 && view.find("-Internetwork") == std::string::npos) continue;
    if (!spots.insert(view + " " + x + " " + y).second) ++stacked;
  }
  return stacked;
}

// Users of one database discovering one agent at once: the database ends
// as one clean run leaves it, with no icon placed on another's spot.
TEST_F(DiscoverRunProgramTest, RunsOfTwoUsersAtOnceStoreWhatOneRunStores) {
  const std::string exported = scratch.path("generated.exp");
  ASSERT_TRUE(WriteGeneratedExport(exported, 120));
  ExportAgentProcess exports({"--address", "127.0.28.55", "--load", exported});
  ASSERT_TRUE(exports.ready());
  const std::string agent = "SHARED_AGENT,127.0.28.55,secret";
  std::string alone;
  {
    DiscoveryScratch clean;
    ASSERT_EQ(run_program(agent).status, 0);
    alone = dump_database();
  }
  DiscoveryScratch together;
  const char *users[] = {"u1", "u2"};
  // The database's write lock, held here while the runs start, lets each
  // run that may ask its agent get its reply before either writes.
  ASSERT_TRUE(otkdb_open());
  ASSERT_TRUE(otkdb_lock(1, 0));
  std::vector<pid_t> programs;
  for (const char *user : users) programs.push_back(start_program(agent, together.path(user), user));
  const auto received = [&] {
    for (const char *user : users)
      if (read_file(together.path(user)).find(kReceived) == std::string::npos) return false;
    return true;
  };
  for (int waited = 0; waited < kReplyPatienceMs && !received(); waited += kPollMs) usleep(kPollMs * 1000);
  ASSERT_TRUE(otkdb_unlock());
  for (std::size_t run = 0; run < programs.size(); ++run) {
    const std::string output = together.path(users[run]);
    wait_for(programs[run], output);
    EXPECT_NE(read_file(output).find(kLoadCompleted), std::string::npos) << read_file(output);
    // The run that comes second finds every element stored, as one after
    // the other does: it neither races for an element nor is refused one.
    EXPECT_EQ(read_file(output).find("Failed"), std::string::npos) << read_file(output);
  }
  const std::string both = dump_database();
  EXPECT_EQ(stacked_components(both), 0);
  EXPECT_EQ(both, alone);
}

// The element positions of a dump: per view, the x of every component and
// the ends of its bus line.
struct ViewSpan {
  int widestComponent = 0;
  int busEnd = 0;
};

std::map<std::string, ViewSpan> view_spans(const std::string &dump) {
  std::map<std::string, ViewSpan> spans;
  std::istringstream lines(dump);
  std::string type;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, name;
    words >> word;
    if (word == "element") words >> name >> type;
    if (word != "view") continue;
    std::string view;
    int x = 0, y = 0, z = 0, x1 = 0;
    words >> view >> x >> y >> z >> x1;
    if (type.rfind("component.", 0) == 0) spans[view].widestComponent = std::max(spans[view].widestComponent, x);
    if (type.rfind("bus.", 0) == 0) spans[view].busEnd = x1;
  }
  return spans;
}

// A later load that adds a machine to a network whose bus grew: the bus
// still reaches every machine of the network.
TEST_F(DiscoverRunProgramTest, ASecondLoadThatGrowsANetworkOnlyLengthensItsBus) {
  constexpr int kMachines = 30;  // one network, whose bus grows past its first length
  const char *address = "127.0.28.56";
  const std::string agent = "GROWING,127.0.28.56,secret";
  for (int machines : {kMachines, kMachines + 1}) {
    SCOPED_TRACE(machines);
    const std::string exported = scratch.path("generated.exp");
    ASSERT_TRUE(WriteGeneratedExport(exported, machines));
    ExportAgentProcess exports({"--address", address, "--load", exported, "--count", "1"});
    ASSERT_TRUE(exports.ready());
    const Outcome outcome = run_program(agent);
    EXPECT_NE(outcome.output.find(kLoadCompleted), std::string::npos) << outcome.output;
  }
  const std::map<std::string, ViewSpan> spans = view_spans(dump_database());
  bool grown = false;
  for (const auto &[view, span] : spans) {
    if (span.busEnd == 0) continue;
    EXPECT_GT(span.busEnd, span.widestComponent) << view;
    grown = grown || span.busEnd > kFirstBusEnd;
  }
  EXPECT_TRUE(grown) << "no bus grew: the case does not show what it is for";
}

// The discovery of a small export with the N-th database write failing
// (and taking its batch with it) or refused, or the N-th commit failing,
// for every N that the run reaches: each run fails its job, every element
// it said it added is stored, and the next run brings the database level
// with a clean run's.
struct FaultKind {
  const char *variable;
  const char *address;
  friend void PrintTo(const FaultKind &c, std::ostream *out) { *out << c.variable; }
};

class FaultLoopTest : public DiscoverRunProgramTest, public ::testing::WithParamInterface<FaultKind> {};

TEST_P(FaultLoopTest, EveryFaultFailsTheJobAndTheNextRunBringsTheDatabaseLevel) {
  constexpr int kMostFaults = 10000;  // far more writes than the export makes: the hook never stops firing
  const char *fault = GetParam().variable;
  ExportAgentProcess exports({"--address", GetParam().address, "--load", exportSample("network_load.exp")});
  ASSERT_TRUE(exports.ready());
  const std::string agent = std::string("FAULTS,") + GetParam().address + ",secret";
  const std::string report = std::string(kFaultReport) + "." + fault;
  std::string clean;
  {
    DiscoveryScratch fresh;
    ASSERT_EQ(run_program(agent).status, 0);
    clean = dump_database();
  }
  {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(fault) + "=" + std::to_string(n));
      ASSERT_LT(n, kMostFaults);
      DiscoveryScratch fresh;
      std::filesystem::remove(report);
      setenv(fault, std::to_string(n).c_str(), 1);
      setenv("OTK_DB_FAULT_REPORT", report.c_str(), 1);
      const Outcome faulty = run_program(agent);
      unsetenv(fault);
      unsetenv("OTK_DB_FAULT_REPORT");
      const bool fired = !read_file(report).empty();
      std::filesystem::remove(report);
      if (!fired) {
        EXPECT_NE(faulty.output.find(kLoadCompleted), std::string::npos) << faulty.output;
        EXPECT_GT(n, 1) << "the run made no write at all";
        break;
      }
      EXPECT_NE(faulty.output.find(kLoadFailed), std::string::npos) << faulty.output;
      EXPECT_EQ(faulty.output.find("operation completed"), std::string::npos) << faulty.output;
      const std::set<std::string> kept = stored_elements(dump_database());
      for (const std::string &name : added_elements(faulty.output)) EXPECT_TRUE(kept.count(name)) << name;
      const Outcome next = run_program(agent);
      EXPECT_NE(next.output.find(kLoadCompleted), std::string::npos) << next.output;
      // Placement goes on from what the failed run stored, so only the
      // positions may differ; no icon is stacked on another.
      const std::string level = dump_database();
      EXPECT_EQ(without_positions(level), without_positions(clean)) << faulty.output;
      EXPECT_EQ(stacked_components(level), 0) << level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultLoopTest,
                         ::testing::Values(FaultKind{"OTK_DB_FAIL_WRITE", "127.0.28.57"},
                                           FaultKind{"OTK_DB_REFUSE_WRITE", "127.0.28.94"},
                                           FaultKind{"OTK_DB_FAIL_COMMIT", "127.0.28.95"}));

// A database that this run may not write, as a user meets it: the file,
// or the whole database folder, mounted read-only in the run's own mount
// namespace. The job fails with its cause and changes nothing; once the
// database may be written again, the next run stores the export whole.
struct ReadOnlyCase {
  const char *what;
  const char *address;
  bool wholeFolder;
  const char *cause;
  friend void PrintTo(const ReadOnlyCase &c, std::ostream *out) { *out << c.what; }
};

class ReadOnlyDatabaseTest : public DiscoverRunProgramTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyDatabaseTest, TheJobFailsWithItsCauseAndChangesNothing) {
  ASSERT_EQ(std::system("unshare -m true"), 0) << "no private mount namespace here";
  ExportAgentProcess exports({"--address", GetParam().address, "--load", exportSample("network_load.exp")});
  ASSERT_TRUE(exports.ready());
  const std::string agent = std::string("READ_ONLY,") + GetParam().address + ",secret";
  std::string clean;
  {
    DiscoveryScratch fresh;
    ASSERT_EQ(run_program(agent).status, 0);
    clean = dump_database();
  }
  // The database holds only its root view.
  DiscoveryScratch shared;
  const std::string before = dump_database();
  ASSERT_NE(before, "");
  const std::string root = std::getenv("OTK_DATABASE_DIR");
  const std::string target = GetParam().wholeFolder ? root : root + "/otk.db";
  const Outcome refused = run_program_with_read_only(target, agent);
  EXPECT_NE(refused.output.find(kLoadFailed), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find(std::string(": ") + GetParam().cause + " !\n"), std::string::npos) << refused.output;
  EXPECT_EQ(refused.output.find("operation completed"), std::string::npos) << refused.output;
  EXPECT_EQ(dump_database(), before);
  const Outcome next = run_program(agent);
  EXPECT_NE(next.output.find(kLoadCompleted), std::string::npos) << next.output;
  EXPECT_EQ(dump_database(), clean);
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, ReadOnlyDatabaseTest,
    ::testing::Values(ReadOnlyCase{"database file", "127.0.28.58", false, "OTK Database did not store every change"},
                      ReadOnlyCase{"database folder", "127.0.28.59", true, "the reply could not be saved"}));

}  // namespace
