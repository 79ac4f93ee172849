// The configuration window's rules for entries, without a window: the
// address check, the stored forms of the schedule and the time menus.
#include <gtest/gtest.h>

#include <string>

#include "schedule_fields.h"

namespace {

namespace schedule = ipx::schedule;

TEST(IpAddressCheck, FourPartsWithinRangeAndThreeDots) {
  struct Case {
    const char *text;
    int accepted;
  };
  // A part counts by its leading digits, so "12a" passes as 12 while "a", an empty part and a
  // leading blank fail. The first part may not be 0, the later ones may, and 255 is the upper
  // limit for each.
  const Case cases[] = {
      {"127.31.0.5", 1},    {"1.2.3.4", 1},       {"255.255.255.255", 1}, {"10.0.0.1", 1},
      {"192.168.0.9", 1},   {"12a.2.3.4", 1},     {"0.1.2.3", 0},         {"256.1.1.1", 0},
      {"1.2.3.256", 0},     {"1.2.3", 0},         {"1.2.3.4.5", 0},       {"", 0},
      {"1..2.3", 0},        {"a.b.c.d", 0},       {" 1.2.3.4", 0},        {"99999999999999999999.1.1.1", 0},
      {"1.2.3.", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(ip_address_check(c.text), c.accepted) << c.text;
}

TEST(StoredForms, DefaultsAndTwentyFourHourTimes) {
  struct Case {
    const char *typed;
    // A pointer to the function under test, so one table covers dates, times and the period.
    std::string (*stored)(const std::string &);
    const char *expected;
  };
  // A single blank counts as an empty entry. Converted times are padded with blanks, not zeros:
  // "1:05pm" becomes "13: 5" and "12:30am" becomes " 0:30". Text that needs no conversion or
  // cannot be read, such as "9:30am" or "xpm", is kept as typed.
  const Case cases[] = {
      {"", schedule::storedStartDate, "1/1/1995"},
      {" ", schedule::storedStartDate, "1/1/1995"},
      {"2/3/96", schedule::storedStartDate, "2/3/96"},
      {"", schedule::storedStopDate, ""},
      {" ", schedule::storedStopDate, ""},
      {"2/4/96", schedule::storedStopDate, "2/4/96"},
      {"", schedule::storedStartTime, "12:00pm"},
      {" ", schedule::storedStartTime, "12:00pm"},
      {"12:30am", schedule::storedStartTime, " 0:30"},
      {"12:30pm", schedule::storedStartTime, "12:30"},
      {"1:05pm", schedule::storedStartTime, "13: 5"},
      {"9:30am", schedule::storedStartTime, "9:30am"},
      {"14:00", schedule::storedStartTime, "14:00"},
      {"xpm", schedule::storedStartTime, "xpm"},
      {"", schedule::storedStopTime, ""},
      {"11:45pm", schedule::storedStopTime, "23:45"},
      {"", schedule::storedPeriod, "0:00"},
      {" ", schedule::storedPeriod, "0:00"},
      {"10:00", schedule::storedPeriod, "10:00"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.stored(c.typed), c.expected) << '"' << c.typed << '"';
}

TEST(TimeMenus, FortyEightEntriesHourAfterHourForEachQuarter) {
  const std::vector<std::string> &entries = schedule::timeMenuEntries();
  // The index is quarter * 12 + hour, with 12 o'clock as hour 0: entry 12 opens the second quarter
  // with 12:15, and entry 47 is 3 * 12 + 11, or 11:45.
  ASSERT_EQ(entries.size(), 48u);
  EXPECT_EQ(entries[0], "12:00");
  EXPECT_EQ(entries[1], "1:00");
  EXPECT_EQ(entries[11], "11:00");
  EXPECT_EQ(entries[12], "12:15");
  EXPECT_EQ(entries[47], "11:45");
}

TEST(TimeMenus, MenuKeepsTheSuffixAndAmPmReplacesOrAppendsIt) {
  // The suffix is taken from the current text and the time from the menu; without a suffix in the
  // field none is invented.
  EXPECT_EQ(schedule::withMenuTime("7:15pm", "9:30"), "9:30pm");
  EXPECT_EQ(schedule::withMenuTime("7:15", "9:30"), "9:30");
  EXPECT_EQ(schedule::withMenuTime("", "10:00"), "10:00");
  struct Case {
    const char *current;
    const char *suffix;
    const char *expected;
  };
  // An empty field stays empty, since there is no time to attach am or pm to. The text is not
  // checked: "7" simply becomes "7am".
  const Case cases[] = {
      {"", "am", ""},           {"9:30", "pm", "9:30pm"},       {"9:30pm", "am", "9:30am"},
      {"12:30", "am", "12:30am"}, {"12:30am", "pm", "12:30pm"}, {"7", "am", "7am"},
  };
  for (const Case &c : cases) EXPECT_EQ(schedule::withDaySuffix(c.current, c.suffix), c.expected) << c.current;
}

}  // namespace
