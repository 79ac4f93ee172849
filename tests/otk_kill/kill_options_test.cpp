// The option checks of both modes, each path with its message and order.
#include <gtest/gtest.h>

#include "kill_run.h"

#include "kill_harness.h"

namespace {

using namespace kill_test;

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

}  // namespace
