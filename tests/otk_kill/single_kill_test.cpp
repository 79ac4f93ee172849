// Single mode against the test agent.
#include <gtest/gtest.h>

#include "kill_run.h"

#include "kill_harness.h"

namespace {

using namespace kill_test;
using kill_harness::KillAgent;

// `out` is only a prefix, because failure messages can go on with text the table does not fix.
// `kills` lists in full the calls the agent must have received.
struct SingleCase {
  const char *name;
  Strings agent_arguments;
  Strings arguments;  // after "-a killagent -h agenthost3N -m manager.one"
  int status;
  std::string out;  // what stdout starts with
  Strings kills;
};

// Without -s and -u the call carries 0 0, which stands for all requests of the manager. A time-out
// exits with 4 and an unknown request with 62. An agent's own code is passed on if it fits an exit
// status, as 200 does; 256 and -3 become 255, since a status keeps only its low 8 bits and 256
// would otherwise read as 0, meaning success. The time-out case expects one call only: single mode
// does not retry as all mode does.
const SingleCase kSingleCases[] = {
    {"all requests of the manager", {}, {}, 0, "\tKilled request(s) successfully\n", {"kill manager.one 0 0"}},
    {"one request by its start time", {}, {"-s", "1700000000", "-u", "250000"}, 0,
     "\tKilled request(s) successfully\n", {"kill manager.one 1700000000 250000"}},
    {"debug line first", {}, {"-d", "1", "-s", "5", "-u", "6"}, 0,
     "\tkilling request, request_time: 5 6\n\tKilled request(s) successfully\n", {"kill manager.one 5 6"}},
    {"other version asked for", {"--version", "3"}, {"-v", "3"}, 0, "\tKilled request(s) successfully\n",
     {"kill manager.one 0 0"}},
    {"default time-out outlasts a slow agent", {"--answers", "late", "--late-ms", "1500"}, {}, 0,
     "\tKilled request(s) successfully\n", {"kill manager.one 0 0"}},
    {"time-out", {"--answers", "late", "--late-ms", "2500"}, {"-t", "1"}, 4,
     "\tCannot kill request(s): the call timed out", {"kill manager.one 0 0"}},
    {"no such request", {"--answers", "nosuch"}, {}, 62, "\tCannot kill request(s): the agent has no such request",
     {"kill manager.one 0 0"}},
    {"agent's code within the exit range", {"--answers", "error:200"}, {}, 200,
     "\tCannot kill request(s): the agent answered with error 200", {"kill manager.one 0 0"}},
    {"agent's code beyond the exit range", {"--answers", "error:256"}, {}, 255,
     "\tCannot kill request(s): the agent answered with error 256", {"kill manager.one 0 0"}},
    {"negative agent code", {"--answers", "error:-3"}, {}, 255, "\tCannot kill request(s): ", {"kill manager.one 0 0"}},
};

void PrintTo(const SingleCase &c, std::ostream *out) { *out << c.name; }

class SingleModeTest : public testing::TestWithParam<SingleCase> {};

TEST_P(SingleModeTest, KillsAndExitsAsTheAgentAnswers) {
  const SingleCase &c = GetParam();
  // The case's own arguments follow the address, so a case can change the agent's version or
  // answers while it stays on the host that agenthost31 names.
  Strings agent_arguments{"--address", "127.0.27.31"};
  agent_arguments.insert(agent_arguments.end(), c.agent_arguments.begin(), c.agent_arguments.end());
  KillAgent agent(agent_arguments);
  ASSERT_TRUE(agent.running());
  Strings arguments{"-a", "killagent", "-h", "agenthost31", "-m", "manager.one"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  // The agent's program number is known only once it runs, so the program database is written from
  // it here, after the running check.
  const kill_harness::RunResult run = run_otk_kill(arguments, {rpc_file("killagent", agent.program())});
  // Comparing a prefix of the same length also works when the output is shorter: substr then
  // returns all of it and the comparison fails normally.
  EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  EXPECT_EQ(agent.kills(), c.kills);
}

INSTANTIATE_TEST_SUITE_P(Answers, SingleModeTest, testing::ValuesIn(kSingleCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

// rpc_file writes the name, the number and then the name with "-alias" added, so the agent asked
// for here can be found only through the alias column.
TEST(SingleMode, AgentByItsAliasInTheProgramDatabase) {
  KillAgent agent({"--address", "127.0.27.32"});
  ASSERT_TRUE(agent.running());
  const kill_harness::RunResult run = run_otk_kill({"-a", "killagent-alias", "-h", "agenthost32", "-m", "mgr"},
                                                   {rpc_file("killagent", agent.program())});
  EXPECT_EQ(run.out, "\tKilled request(s) successfully\n");
  EXPECT_EQ(run.status, 0);
}

TEST(SingleMode, AgentNotRegisteredWithRpcbind) {
  KillAgent agent({"--address", "127.0.27.33"});
  ASSERT_TRUE(agent.running());
  // The program database names a program no agent has registered.
  const kill_harness::RunResult run = run_otk_kill({"-a", "ghostagent", "-h", "agenthost33", "-m", "mgr"},
                                                   {rpc_file("ghostagent", KillAgent::kUnregisteredProgram)});
  // rfind with position 0 can match only at the very start, so this tests that the output begins
  // with the message.
  EXPECT_EQ(run.out.rfind("\tCannot kill request(s): the agent's program is not registered", 0), 0u) << run.out;
  EXPECT_EQ(run.status, 3);
  // An agent does run on that host under another program number; its empty list shows that the
  // kill was not sent to it instead.
  EXPECT_TRUE(agent.kills().empty());
}

// The agent name is in the program database, so the look-up gets as far as the host, which kHosts
// does not list. Status 2 keeps this apart from the 3 of an unregistered program.
TEST(SingleMode, HostNotInTheHostsFile) {
  const kill_harness::RunResult run = run_otk_kill({"-a", "killagent", "-h", "nosuchhost", "-m", "mgr"},
                                                   {rpc_file("killagent", KillAgent::kUnregisteredProgram)});
  EXPECT_EQ(run.out.rfind("\tCannot kill request(s): unknown host", 0), 0u) << run.out;
  EXPECT_EQ(run.status, 2);
}

}  // namespace
