/*
 * Feeds tables of texts to the time and date readers and checks the result code together with the
 * stored fields. The table tests build a new object for every row, so a refused text has to leave
 * the fields at zero. The other tests first store a good value and then try a bad one, which shows
 * that a refusal changes nothing. Callers can therefore keep using the old value after a failure.
 */
#include "time_spec.h"

#include <gtest/gtest.h>

#include "date_spec.h"
#include "ipx_results.h"

namespace {

struct TimeCase {
  const char *text;
  int result, hour, minute, pm;
};

TEST(TimeSpecTest, MilitaryTextsAreReadOrRefused) {
  // The pm flag follows from the hour on the 24-hour clock: 5 gives 0, while 12 and 23 give 1.
  // Blanks around the hour and letters after the minutes are accepted; a missing colon, a negative
  // hour or a number too large for an int is refused.
  const TimeCase cases[] = {
      {"0:00", ipx::kSuccess, 0, 0, 0},       {"23:59", ipx::kSuccess, 23, 59, 1},
      {"12:00pm", ipx::kSuccess, 12, 0, 1},   {" 5: 07", ipx::kSuccess, 5, 7, 0},
      {"24:00", ipx::kFailure, 0, 0, 0},      {"7:60", ipx::kFailure, 0, 0, 0},
      {"-1:30", ipx::kFailure, 0, 0, 0},      {"1730", ipx::kFailure, 0, 0, 0},
      {"", ipx::kFailure, 0, 0, 0},           {"99999999999:00", ipx::kFailure, 0, 0, 0},
  };
  for (const TimeCase &c : cases) {
    SCOPED_TRACE(c.text);
    TimeSpec time;
    EXPECT_EQ(time.TsSetMilitaryTime(c.text), c.result);
    EXPECT_EQ(time.valid, c.result == ipx::kSuccess ? 1 : 0);
    EXPECT_EQ(time.hour, c.hour);
    EXPECT_EQ(time.minute, c.minute);
    EXPECT_EQ(time.pm, c.pm);
  }
}

TEST(TimeSpecTest, TwelveHourEntriesAndRefusalKeepsTheOldValue) {
  TimeSpec time;
  // With 0 as the last argument 12:15 is a quarter past midnight, so the hour becomes 0. An hour
  // of 14 cannot be a morning hour: it is kept and pm is set to 1 despite the 0.
  ASSERT_EQ(time.TsSetTime("12:15", 0), ipx::kSuccess);
  EXPECT_EQ(time.hour, 0);
  EXPECT_EQ(time.pm, 0);
  ASSERT_EQ(time.TsSetTime(14, 5, 0), ipx::kSuccess);
  EXPECT_EQ(time.hour, 14);
  EXPECT_EQ(time.pm, 1);
  EXPECT_EQ(time.TsSetTime("25:00", 1), ipx::kFailure);
  // -1 is no valid time, so the checks below prove that TsGetTime filled in both numbers.
  int hour = -1, minute = -1;
  ASSERT_EQ(time.TsGetTime(&hour, &minute), ipx::kSuccess);
  EXPECT_EQ(hour, 14);
  EXPECT_EQ(minute, 5);
}

struct DateCase {
  const char *text;
  int format;
  int result, month, day, year;
};

TEST(DateSpecTest, TextsInEveryFormat) {
  // The format says only how the text is ordered; the result is the same month, day and year.
  // Years stay as written, so 96 is not widened to 1996. The day is checked against its month and
  // year: 2/29 passes in 96, a leap year, and fails in 95.
  const DateCase cases[] = {
      {"1/31/96", kMonthDayYear, ipx::kSuccess, 1, 31, 96},
      {"31/1/1996", kDayMonthYear, ipx::kSuccess, 1, 31, 1996},
      {"96/1/31", kYearMonthDay, ipx::kSuccess, 1, 31, 96},
      {"96/31/1", kYearDayMonth, ipx::kSuccess, 1, 31, 96},
      {"2/29/96", kMonthDayYear, ipx::kSuccess, 2, 29, 96},
      {"2/29/95", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"2/30/96", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"4/31/96", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"13/1/96", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"0/1/96", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"1/1/0", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"1/31", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"1-31-96", kMonthDayYear, ipx::kFailure, 0, 0, 0},
      {"1/31/96", 4, ipx::kFailure, 0, 0, 0},
      {"1/1/99999", kMonthDayYear, ipx::kFailure, 0, 0, 0},
  };
  for (const DateCase &c : cases) {
    SCOPED_TRACE(c.text);
    DateSpec date;
    EXPECT_EQ(date.DsSetDate(c.text, c.format, '/'), c.result);
    int month = 0, day = 0, year = 0;
    date.DsGetDate(&month, &day, &year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(year, c.year);
  }
}

TEST(DateSpecTest, RefusedDateKeepsTheOldOne) {
  DateSpec date("12/24/1996", kMonthDayYear, '/');
  ASSERT_EQ(date.valid, 1);
  // Month 2 and day 30 are each in range and fail only together, so all checks have to come before
  // the first field is changed.
  EXPECT_EQ(date.DsSetDate(2, 30, 1996), ipx::kFailure);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 24);
  EXPECT_EQ(date.year, 1996);
}

}  // namespace
