// The whole road of a discovery run against the sample export agent: the
// agent is asked, its reply parsed, the object map brought in step and the
// management database filled, checked as a sorted dump of every element.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "console_capture.h"
#include "discovery_scratch.h"
#include "export_agent_process.h"
#include "ipx_results.h"
#include "scheduler_engine.h"

namespace {

// Fires start jobs inside the test process and compares the database, as printed by an external
// dump tool, with a stored dump or with an earlier dump of the same case. A case starts an export
// agent, waits until it is ready, calls fire and then checks the result, the dump and the console
// lines. FireJob and the tool reach the same database through the environment that
// DiscoveryScratch sets. Where two runs follow each other, console.take() between them drops the
// first run's lines, so that later checks see the second run alone.
std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string expected(const std::string &name) {
  return read_file(OTK_SOURCE_DIR "/testing/ipx_discover/" + name);
}

// Every element of the database as the dump tool prints it, sorted.
std::string dump_database() {
  FILE *tool = popen(OTK_BINARY_DIR "/testing/otkdb_tool/otkdb_tool dump", "r");
  if (tool == nullptr) return "";
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, tool)) > 0) text.append(chunk, got);
  pclose(tool);
  return text;
}

// The test framework builds a new fixture for each case, so each one starts with an empty database
// folder.
class DiscoveryRunTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1); }

  // One firing of a start job for the agent at `address`.
  int fire(const char *address, const char *operation) {
    // The job is fired by a direct call instead of waiting for its time. Its empty GeneralId is
    // filled with snprintf, which cuts a text that is too long and still ends it with a null byte.
    ScheduledJob job("0:00", "0:00", "1/1/96", GeneralId{}, kMonthDayYear, kStartJobFlag);
    std::snprintf(job.gid.name, sizeof job.gid.name, "EXPORTS");
    std::snprintf(job.gid.ip, sizeof job.gid.ip, "%s", address);
    // This has to match the --password that agent() hands to the export process.
    std::snprintf(job.gid.passwd, sizeof job.gid.passwd, "secret");
    std::snprintf(job.gid.op, sizeof job.gid.op, "%s", operation);
    return FireJob(job);
  }

  // The number of requests equals the fire calls a case makes at this address: 1 for a single
  // load, 2 for a load followed by another run.
  static std::vector<std::string> agent(const char *address, int requests) {
    return {"--address", address, "--password", "secret", "--load", exportSample("network_load.exp"),
            "--update", exportSample("network_update.exp"), "--count", std::to_string(requests)};
  }

  DiscoveryScratch scratch;
  ConsoleCapture console;
};

TEST_F(DiscoveryRunTest, FullExportIntoAnEmptyDatabase) {
  ExportAgentProcess exports(agent("127.0.28.41", 1));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire("127.0.28.41", "load"), ipx::kSuccess);
  // Comparing whole dumps also catches elements that should not be there, which a search for
  // single names would miss.
  EXPECT_EQ(dump_database(), expected("network_load.dump"));
  std::string lines = console.take();
  EXPECT_NE(lines.find("IPX Discover  : Added IPX-Internetwork to OTK Database\n"), std::string::npos);
  EXPECT_NE(lines.find("IPX Discover  : The load operation completed at "), std::string::npos);
}

TEST_F(DiscoveryRunTest, UpdateChangesOnlyWhatChangedAndDeletesWithLinks) {
  ExportAgentProcess exports(agent("127.0.28.42", 2));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire("127.0.28.42", "load"), ipx::kSuccess);
  console.take();
  ASSERT_EQ(fire("127.0.28.42", "update"), ipx::kSuccess);
  std::string dump = dump_database();
  EXPECT_EQ(dump, expected("network_update.dump"));
  // WS2 went with its link to the bus.
  EXPECT_EQ(dump.find("0000AB020800201100D2"), std::string::npos);
  std::string lines = console.take();
  EXPECT_NE(lines.find("IPX Discover  : Deleted 0000AB020800201100D2 from OTK Database\n"), std::string::npos);
  EXPECT_NE(lines.find("IPX Discover  : Deleted 0000AB020800201100D2-0000AB02-ipx-n-link from OTK Database\n"),
            std::string::npos);
  // The views, buses and machines the update did not touch stay as they were.
  EXPECT_EQ(lines.find("Deleted IPX-Internetwork"), std::string::npos);
  // The space ends the name. Without it, a deleted 0000AB01-ipx-network would match as well and be
  // taken for the bus.
  EXPECT_EQ(lines.find("Deleted 0000AB01-ipx-n "), std::string::npos);
  EXPECT_EQ(lines.find("Deleted 0000AB010800201100A1 "), std::string::npos);
}

TEST_F(DiscoveryRunTest, SecondRunOfTheSameReplyChangesNothing) {
  ExportAgentProcess exports(agent("127.0.28.43", 2));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire("127.0.28.43", "load"), ipx::kSuccess);
  std::string first = dump_database();
  console.take();
  ASSERT_EQ(fire("127.0.28.43", "load"), ipx::kSuccess);
  EXPECT_EQ(dump_database(), first);
  std::string lines = console.take();
  // Equal dumps alone would not show an element that was deleted and added again with the same
  // content, so the console must be silent about both.
  EXPECT_EQ(lines.find("Added"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Deleted"), std::string::npos) << lines;
}

TEST_F(DiscoveryRunTest, AgentThatFailsLeavesTheDatabaseAsItWas) {
  ExportAgentProcess exports(agent("127.0.28.44", 1));
  ASSERT_TRUE(exports.ready());
  // The database is filled first, because a failed run that wiped it could not be noticed on an
  // empty one.
  ASSERT_EQ(fire("127.0.28.44", "load"), ipx::kSuccess);
  const std::string before = dump_database();
  struct FailingAgent {
    const char *address;
    // An empty list means that no agent is started for this address, so the job finds none of this
    // test's agents there.
    std::vector<std::string> arguments;
    int result;
  };
  const FailingAgent cases[] = {
      {"127.0.28.45", {}, ipx::kFailure},
      {"127.0.28.46", {"--address", "127.0.28.46", "--error", "5"}, ipx::kFailure},
      {"127.0.28.47", {"--address", "127.0.28.47", "--load", exportSample("network_load.exp"), "--close-after", "0"},
       ipx::kFailure},
  };
  for (const FailingAgent &c : cases) {
    SCOPED_TRACE(c.address);
    // Declared outside the if so that the agent stays alive while the job is fired and the dump
    // compared.
    std::unique_ptr<ExportAgentProcess> failing;
    if (!c.arguments.empty()) {
      failing = std::make_unique<ExportAgentProcess>(c.arguments);
      ASSERT_TRUE(failing->ready());
    }
    EXPECT_EQ(fire(c.address, "load"), c.result);
    EXPECT_EQ(dump_database(), before);
  }
}

}  // namespace
