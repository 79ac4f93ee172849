// The option checks of both modes, each path with its message and order,
// and the number options' values as a test agent receives them.
#include <gtest/gtest.h>

#include "kill_run.h"

#include "kill_harness.h"

namespace {

using namespace kill_test;
using kill_harness::KillAgent;

// No status field is needed, because each case ends with exit status 1. `out` is the message alone
// and is empty where only the usage text is printed.
struct OptionCase {
  const char *name;
  Strings arguments;
  std::string out;  // the usage text follows wherever `usage` is set
  bool usage;
};

// The two sides of the name limit: 31 characters pass and 32 are refused. Both strings must stay
// above the table, which copies them while the file's globals are initialised in order of
// definition.
const std::string k31(31, 'n');
const std::string k32(32, 'n');

// Where several things are wrong, only the first message is expected, in a fixed order: agent
// name, agent host, manager host, then the time options, with the version last in all mode. One
// case gives the options backwards with -A at the end, so the order cannot come from the command
// line. A name of 32 characters with -A gets the bare usage text, so the length check wins over
// the -A conflict.
const OptionCase kOptionCases[] = {
    {"nothing given", {}, "\tNo agent name\n", true},
    {"agent name missing", {"-h", "host", "-m", "mgr"}, "\tNo agent name\n", true},
    {"agent host missing", {"-a", "agent", "-m", "mgr"}, "\tNo agent host\n", true},
    {"manager host missing", {"-a", "agent", "-h", "host"}, "\tNo manager host\n", true},
    {"empty names count as missing", {"-a", "", "-h", "", "-m", ""}, "\tNo agent name\n", true},
    {"seconds without microseconds", {"-a", "agent", "-h", "host", "-m", "mgr", "-s", "5"},
     "\tBoth the \"-s\" and \"-u\" options must be specified\n", true},
    {"microseconds without seconds", {"-a", "agent", "-h", "host", "-m", "mgr", "-u", "5"},
     "\tBoth the \"-s\" and \"-u\" options must be specified\n", true},
    {"names are checked before the time", {"-a", "agent", "-s", "5"}, "\tNo agent host\n", true},
    {"letter outside the options", {"-x"}, "", true},
    {"option without its value", {"-a", "agent", "-h"}, "", true},
    {"all with agent name", {"-A", "-a", "agent"}, "\tCannot specify \"-A\" option and agent name\n", true},
    {"all with agent host", {"-A", "-h", "host"}, "\tCannot specify \"-A\" option and agent host\n", true},
    {"all with manager host", {"-A", "-m", "mgr"}, "\tCannot specify \"-A\" option and manager host\n", true},
    {"all with seconds", {"-A", "-s", "1"}, "\tCannot specify \"-A\" option and timestamp\n", true},
    {"all with microseconds", {"-A", "-u", "1"}, "\tCannot specify \"-A\" option and timestamp\n", true},
    {"all with version", {"-A", "-v", "3"}, "\tCannot specify \"-A\" option and \"-v\" option\n", true},
    {"all: agent name tested first", {"-v", "3", "-s", "1", "-m", "m", "-h", "h", "-a", "a", "-A"},
     "\tCannot specify \"-A\" option and agent name\n", true},
    {"all: host before timestamp", {"-A", "-u", "1", "-h", "h"}, "\tCannot specify \"-A\" option and agent host\n",
     true},
    {"all: timestamp before version", {"-A", "-v", "3", "-s", "1"},
     "\tCannot specify \"-A\" option and timestamp\n", true},
    {"agent name of 32 characters", {"-a", k32, "-h", "host", "-m", "mgr"}, "", true},
    {"agent host of 32 characters", {"-a", "agent", "-h", k32, "-m", "mgr"}, "", true},
    {"manager host of 32 characters", {"-a", "agent", "-h", "host", "-m", k32}, "", true},
    {"long name refused even in all mode", {"-A", "-a", k32}, "", true},
    {"names of 31 characters pass", {"-a", k31, "-h", k31, "-m", k31}, "\tUnknown agent: " + k31 + "\n", false},
    {"unknown agent", {"-a", "noagent", "-h", "host", "-m", "mgr", "-s", "1", "-u", "2"},
     "\tUnknown agent: noagent\n", false},
};

void PrintTo(const OptionCase &c, std::ostream *out) { *out << c.name; }

class OptionTest : public testing::TestWithParam<OptionCase> {};

// The last two cases pass the option checks and stop at the agent look-up, so they expect no usage
// text. Their agent hosts are not in the hosts file either, which shows that the agent name is
// looked up before the host.
TEST_P(OptionTest, RefusedWithItsMessageAndExitOne) {
  const OptionCase &c = GetParam();
  // This program database holds only portmapper, so no agent name in the table can be found and no
  // test agent has to run.
  const kill_harness::RunResult run = run_otk_kill(c.arguments, {{"rpc", "portmapper 100000 sunrpc\n"}});
  // The whole output is compared, so an extra message, or usage text where none is due, fails the
  // case.
  EXPECT_EQ(run.out, c.out + (c.usage ? kUsage : ""));
  EXPECT_EQ(run.status, 1);
}

// The case names hold spaces and punctuation, which gtest does not accept in test names, so
// case_name converts them.
INSTANTIATE_TEST_SUITE_P(Checks, OptionTest, testing::ValuesIn(kOptionCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

// A value of -s, -u, -t or -v is a whole decimal number within what the kill
// carries, or nothing is sent.
struct NumberCase {
  const char *name;
  Strings arguments;  // after "-a killagent -h agenthost41 -m manager.one"
  std::string agent_version;
  int status;
  std::string out;  // the usage text follows a refusal
  Strings kills;
};

const std::string kBadSeconds = "\tThe \"-s\" option takes a whole decimal number from 0 to 2147483647\n";
const std::string kBadMicroseconds = "\tThe \"-u\" option takes a whole decimal number from 0 to 999999\n";
const std::string kBadTimeout = "\tThe \"-t\" option takes a whole decimal number from 1 to 2147483\n";
const std::string kBadVersion = "\tThe \"-v\" option takes a whole decimal number from 0 to 4294967295\n";
const std::string kKilled = "\tKilled request(s) successfully\n";

const NumberCase kNumberCases[] = {
    {"seconds of letters", {"-s", "abc", "-u", "xyz"}, "10", 1, kBadSeconds, {}},
    {"empty seconds", {"-s", "", "-u", ""}, "10", 1, kBadSeconds, {}},
    {"empty microseconds", {"-s", "5", "-u", ""}, "10", 1, kBadMicroseconds, {}},
    {"seconds that wrap to 0", {"-s", "4294967296", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"seconds that wrap to 1", {"-s", "4294967297", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"seconds beyond a signed word", {"-s", "2147483648", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"letter O among the digits", {"-s", "17OO000000", "-u", "5"}, "10", 1, kBadSeconds, {}},
    {"negative seconds", {"-s", "-1", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"leading blank", {"-s", " 5", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"trailing blank", {"-s", "5", "-u", "0 "}, "10", 1, kBadMicroseconds, {}},
    {"plus sign", {"-s", "+5", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"hexadecimal", {"-s", "0x10", "-u", "0"}, "10", 1, kBadSeconds, {}},
    {"a whole second of microseconds", {"-s", "5", "-u", "1000000"}, "10", 1, kBadMicroseconds, {}},
    {"no time-out", {"-t", "0"}, "10", 1, kBadTimeout, {}},
    {"negative time-out", {"-t", "-1"}, "10", 1, kBadTimeout, {}},
    {"time-out of letters", {"-t", "abc"}, "10", 1, kBadTimeout, {}},
    {"time-out beyond the RPC layer's", {"-t", "2147484"}, "10", 1, kBadTimeout, {}},
    {"version of letters", {"-v", "abc"}, "10", 1, kBadVersion, {}},
    {"version beyond RPC's", {"-v", "4294967296"}, "10", 1, kBadVersion, {}},
    {"refused before the mode's checks", {"-s", "1", "-t", "0"}, "10", 1, kBadTimeout, {}},
    {"highest start time", {"-s", "2147483647", "-u", "999999"}, "10", 0, kKilled,
     {"kill manager.one 2147483647 999999"}},
    {"start time 0 0 given", {"-s", "0", "-u", "0"}, "10", 0, kKilled, {"kill manager.one 0 0"}},
    {"leading zeros", {"-s", "0017", "-u", "08"}, "10", 0, kKilled, {"kill manager.one 17 8"}},
    {"shortest and longest time-out", {"-t", "1", "-t", "2147483"}, "10", 0, kKilled, {"kill manager.one 0 0"}},
    {"version 0", {"-v", "0"}, "0", 0, kKilled, {"kill manager.one 0 0"}},
    {"highest version", {"-v", "4294967295"}, "4294967295", 0, kKilled, {"kill manager.one 0 0"}},
};

void PrintTo(const NumberCase &c, std::ostream *out) { *out << c.name; }

class NumberOptionTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberOptionTest, SentExactlyOrRefusedWithNothingSent) {
  const NumberCase &c = GetParam();
  KillAgent agent({"--address", "127.0.27.41", "--version", c.agent_version});
  ASSERT_TRUE(agent.running());
  Strings arguments{"-a", "killagent", "-h", "agenthost41", "-m", "manager.one"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const kill_harness::RunResult run = run_otk_kill(arguments, {rpc_file("killagent", agent.program())});
  EXPECT_EQ(run.out, c.out + (c.status == 1 ? kUsage : ""));
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(agent.kills(), c.kills);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberOptionTest, testing::ValuesIn(kNumberCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

}  // namespace
