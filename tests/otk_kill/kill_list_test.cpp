// Which records count as the same request once one has been killed.
#include "kill_list.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "kill_harness.h"

namespace {

// `seconds` fills both start-time fields and `unused` both reserved words, so one argument changes
// each pair of fields that the comparison must ignore.
Tavix_activity activity(uint32_t request, const char *address, uint32_t program, uint32_t version,
                        int32_t seconds = 1, uint32_t unused = 0) {
  Tavix_activity record;
  record.request = request;
  inet_pton(AF_INET, address, &record.agent_address);
  record.program = program;
  record.version = version;
  record.start_seconds = seconds;
  record.start_microseconds = seconds;
  record.reserved0 = unused;
  record.reserved16 = unused;
  return record;
}

struct SameRequestCase {
  const char *name;
  Tavix_activity other;
  bool same;
};

const SameRequestCase kSameRequestCases[] = {
    {"identical", activity(7, "127.0.27.1", 0x40270000, 10), true},
    {"other start time and unused words", activity(7, "127.0.27.1", 0x40270000, 10, 99, 0xffffffff), true},
    {"other request value", activity(8, "127.0.27.1", 0x40270000, 10), false},
    {"other agent address", activity(7, "127.0.27.2", 0x40270000, 10), false},
    {"other program", activity(7, "127.0.27.1", 0x40270001, 10), false},
    {"other version", activity(7, "127.0.27.1", 0x40270000, 11), false},
};

void PrintTo(const SameRequestCase &c, std::ostream *out) { *out << c.name; }

class KillListTest : public testing::TestWithParam<SameRequestCase> {};

TEST_P(KillListTest, HoldsTheSameRequestOnly) {
  // Declared before the list, so the record outlives it, however append keeps what it is given.
  Tavix_activity killed = activity(7, "127.0.27.1", 0x40270000, 10);
  otk_kill::KillList list;
  ASSERT_EQ(list.status(), TAVIX_OK);
  // An empty list must hold nothing; otherwise the matching cases below would pass without the
  // append having had any effect.
  EXPECT_FALSE(list.holds(killed));
  ASSERT_NE(list.append(&killed), 0);
  EXPECT_EQ(list.holds(GetParam().other), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Records, KillListTest, testing::ValuesIn(kSameRequestCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

}  // namespace
