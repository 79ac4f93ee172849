// The window-less discovery program: agents from arguments or a file, the
// console lines on standard output, status 0 when no job is left.
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "database_dump.h"
#include "discovery_scratch.h"
#include "export_agent_process.h"
#include "export_generator.h"

namespace {

struct Outcome {
  std::string output;
  int status;
};

Outcome run_program(const std::string &arguments) {
  std::string command = OTK_BINARY_DIR "/testing/ipx_discover_run/otk_ipx_discover_run " + arguments + " 2>&1";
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

// Starts the program with one agent, its output going to `output`.
pid_t start_program(const std::string &agent, const std::string &output) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDOUT_FILENO);
  dup2(file, STDERR_FILENO);
  execl(OTK_BINARY_DIR "/testing/ipx_discover_run/otk_ipx_discover_run", "otk_ipx_discover_run", agent.c_str(),
        nullptr);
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

}  // namespace
