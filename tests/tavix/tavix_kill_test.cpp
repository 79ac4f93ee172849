// The request kills against the test agent, each case on its own loopback
// address and program number.
#include <gtest/gtest.h>
#include <string>
#include <tavix.h>
#include <vector>

#include "kill_harness.h"

namespace {

using kill_harness::KillAgent;
using Strings = std::vector<std::string>;

// Shorter than the delays of the late answers, 2500 and 1500 ms, so those calls time out; kTimeout
// outlasts both.
constexpr timeval kShortTimeout{1, 0};
constexpr timeval kTimeout{10, 0};

// Puts the address ahead of the case's own arguments. The list is taken by value, so the shared
// table of cases is not changed.
KillAgent agent_on(const std::string &address, Strings more = {}) {
  more.insert(more.begin(), {"--address", address});
  return KillAgent(more);
}

struct AnswerCase {
  const char *name;
  Strings agent_arguments;
  bool by_value;  // tavix_kill_request2, else tavix_kill_request
  timeval timeout;
  int result;
  int error_code;
};

// A failed kill returns 0 with its reason in tavix_error. The agent's own code, 300, must come
// through unchanged, and kill must work with an agent that lacks kill2.
const AnswerCase kAnswerCases[] = {
    {"kill2 killed", {}, true, kTimeout, 1, TAVIX_OK},
    {"kill killed", {}, false, kTimeout, 1, TAVIX_OK},
    {"no kill2 procedure", {"--no-kill2"}, true, kTimeout, 0, TAVIX_NO_SUCH_PROCEDURE},
    {"kill served without kill2", {"--no-kill2"}, false, kTimeout, 1, TAVIX_OK},
    {"no such request", {"--answers", "nosuch"}, true, kTimeout, 0, TAVIX_NO_SUCH_REQUEST},
    {"agent's own code", {"--answers", "error:300"}, false, kTimeout, 0, 300},
    {"late reply", {"--answers", "late", "--late-ms", "2500"}, true, kShortTimeout, 0, TAVIX_TIMED_OUT},
    {"other version only", {"--version", "3"}, true, kTimeout, 0, TAVIX_VERSION_MISMATCH},
};

void PrintTo(const AnswerCase &c, std::ostream *out) { *out << c.name; }

class KillAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(KillAnswerTest, ResultAndErrorCodeFollowTheAgent) {
  const AnswerCase &c = GetParam();
  KillAgent agent = agent_on("127.0.27.21", c.agent_arguments);
  ASSERT_TRUE(agent.running());
  // Cleared so that a code left by an earlier case cannot pass for this one's.
  tavix_error = TavixError{};
  const int result = c.by_value
                         ? tavix_kill_request2("127.0.27.21", agent.program(), 10, "mgr", 77, c.timeout)
                         : tavix_kill_request("127.0.27.21", agent.program(), 10, "mgr", timeval{5, 6}, c.timeout);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(tavix_error.code, c.error_code) << tavix_sperror();
}

INSTANTIATE_TEST_SUITE_P(Answers, KillAnswerTest, testing::ValuesIn(kAnswerCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

// The agent's record shows what arrived. 0x01020304 has four different bytes, so a mistake in
// their order would show: 16777216 + 131072 + 768 + 4 = 16909060. The second call checks that
// seconds and microseconds both arrive.
TEST(TavixKill, SendsTheManagerAndTheRequestAsGiven) {
  KillAgent agent = agent_on("127.0.27.22");
  ASSERT_TRUE(agent.running());
  EXPECT_EQ(tavix_kill_request2("127.0.27.22", agent.program(), 10, "manager.one", 0x01020304, kTimeout), 1);
  EXPECT_EQ(tavix_kill_request("127.0.27.22", agent.program(), 10, "manager.two", timeval{1700000000, 999999},
                               kTimeout),
            1);
  EXPECT_EQ(agent.kills(), (Strings{"kill2 manager.one 16909060", "kill manager.two 1700000000 999999"}));
}

// An agent does run at this address, so the error comes from the program number alone.
TEST(TavixKill, UnregisteredProgramIsReported) {
  KillAgent agent = agent_on("127.0.27.23");
  ASSERT_TRUE(agent.running());
  EXPECT_EQ(tavix_kill_request2("127.0.27.23", KillAgent::kUnregisteredProgram, 10, "mgr", 1, kTimeout), 0);
  EXPECT_EQ(tavix_error.code, TAVIX_NOT_REGISTERED);
  EXPECT_NE(std::string(tavix_sperror()), "");
}

// The agent uses up its answers one per call. The first comes after 1500 ms, past the 1 second
// limit, while the second call may already be waiting. Three different outcomes show which answer
// each call received.
TEST(TavixKill, CallAfterATimeOutGetsItsOwnAnswer) {
  // The late answer to the first call must not be taken for the second's.
  KillAgent agent = agent_on("127.0.27.24", {"--answers", "late,nosuch,ok", "--late-ms", "1500"});
  ASSERT_TRUE(agent.running());
  EXPECT_EQ(tavix_kill_request2("127.0.27.24", agent.program(), 10, "mgr", 1, kShortTimeout), 0);
  EXPECT_EQ(tavix_error.code, TAVIX_TIMED_OUT);
  EXPECT_EQ(tavix_kill_request2("127.0.27.24", agent.program(), 10, "mgr", 2, kTimeout), 0);
  EXPECT_EQ(tavix_error.code, TAVIX_NO_SUCH_REQUEST);
  EXPECT_EQ(tavix_kill_request2("127.0.27.24", agent.program(), 10, "mgr", 3, kTimeout), 1);
}

// Both agents share one address and differ only in program number. Calls 1 and 3 go to the first
// and call 2 to the second, so going back shows that the choice is made anew for each call.
TEST(TavixKill, AgentsAreToldApartByProgram) {
  KillAgent first = agent_on("127.0.27.25", {"--answers", "nosuch"});
  KillAgent second = agent_on("127.0.27.25");
  ASSERT_TRUE(first.running() && second.running());
  EXPECT_EQ(tavix_kill_request2("127.0.27.25", first.program(), 10, "mgr", 1, kTimeout), 0);
  EXPECT_EQ(tavix_kill_request2("127.0.27.25", second.program(), 10, "mgr", 2, kTimeout), 1);
  EXPECT_EQ(tavix_kill_request2("127.0.27.25", first.program(), 10, "mgr", 3, kTimeout), 0);
  EXPECT_EQ(first.kills(), (Strings{"kill2 mgr 1", "kill2 mgr 3"}));
  EXPECT_EQ(second.kills(), (Strings{"kill2 mgr 2"}));
}

// Tries a manager name of 256 characters and an empty host name. The agent is running and would
// record a kill, so its empty list shows that neither request reached it.
TEST(TavixKill, BadNamesAreRefusedBeforeAnyCall) {
  KillAgent agent = agent_on("127.0.27.26");
  ASSERT_TRUE(agent.running());
  const std::string too_long(256, 'm');
  EXPECT_EQ(tavix_kill_request2("127.0.27.26", agent.program(), 10, too_long.c_str(), 1, kTimeout), 0);
  EXPECT_EQ(tavix_error.code, TAVIX_BAD_ARGUMENT);
  EXPECT_EQ(tavix_kill_request("", agent.program(), 10, "mgr", timeval{0, 0}, kTimeout), 0);
  EXPECT_EQ(tavix_error.code, TAVIX_BAD_ARGUMENT);
  EXPECT_TRUE(agent.kills().empty());
}

}  // namespace
