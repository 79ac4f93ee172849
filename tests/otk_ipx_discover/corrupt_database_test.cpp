// Discovery into a corrupt database: a clear console line, and nothing
// reported as added, rather than a load into what reads as an empty one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "database_file.h"
#include "discovery_scratch.h"
#include "export_agent_process.h"
#include "program_run.h"

namespace {

const std::string kDiscoverRun = OTK_BINARY_DIR "/testing/ipx_discover_run/otk_ipx_discover_run";

TEST(CorruptDatabase, DiscoverySaysTheDatabaseCannotBeReadAndAddsNothing) {
  setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1);
  DiscoveryScratch scratch;
  // The export is offered twice, once for each run of the program.
  ExportAgentProcess exports({"--address", "127.0.28.80", "--load", exportSample("network_load.exp"), "--count", "2"});
  ASSERT_TRUE(exports.ready());
  const std::vector<std::string> agent{"CORRUPT_AGENT,127.0.28.80,secret"};
  program_run::Result first = program_run::run(kDiscoverRun, agent, scratch.userDir());
  // Shows that agent, host name and database work before the damage, so that a missing "Added"
  // later can only be due to the damage.
  ASSERT_NE(first.output.find("Added IPX-Internetwork to OTK Database"), std::string::npos) << first.output;

  ASSERT_TRUE(corrupt_database(std::getenv("OTK_DATABASE_DIR"), Damage::Tables));
  program_run::Result again = program_run::run(kDiscoverRun, agent, scratch.userDir());
  // Both streams are joined, so the checks hold whichever one a line is written to.
  const std::string lines = again.output + again.errors;
  EXPECT_NE(lines.find("IPX Discover  : Failed to read OTK Database\n"), std::string::npos) << lines;
  // The second run gets the same export. Had it taken the damaged database for an empty one, it
  // would add IPX-Internetwork again and report it here.
  EXPECT_EQ(lines.find("Added"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("operation completed"), std::string::npos) << lines;
}

}  // namespace
