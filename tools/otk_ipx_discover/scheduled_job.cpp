/*
 * Builds a timed job from its texts, places it in the local calendar, moves it on and orders it
 * against others. Unreadable texts do not stop construction; they show in `valid`, which has to be
 * checked before the job is used. advanceBy changes date and time together, and calendarTime and
 * CompareJobs read the result.
 */
#include "scheduled_job.h"

namespace {

constexpr char kDateSeparator = '/';
constexpr int kMinutesPerHour = 60;
constexpr long kMinutesPerDay = 24L * 60;
constexpr int kMonths = 12;
constexpr int kTwoDigitYearLimit = 1900;

int next_job_id() {
  // The first job gets 101, and a number is used up even when the job turns out invalid.
  static int counter = 100;
  return ++counter;
}

int compare(int first, int second) { return first < second ? -1 : first > second ? 1 : 0; }

}  // namespace

ScheduledJob::ScheduledJob(const char *time_text, const char *period_text, const char *date_text,
                           const GeneralId &id_of_agent, int date_format, int job_flags)
    : id(next_job_id()), flags(job_flags), date(date_text, date_format, kDateSeparator),
      gid(id_of_agent) {
  time.TsSetMilitaryTime(time_text);
  period.TsSetMilitaryTime(period_text);
  valid = date.valid == 1 && time.valid == 1 && period.valid == 1 ? 1 : 0;
}

std::optional<std::time_t> ScheduledJob::calendarTime() const {
  std::tm when{};
  // The calendar structure counts years from 1900: 1999 becomes 99, and a year given as 99 is
  // taken as it is.
  when.tm_year = date.year <= kTwoDigitYearLimit ? date.year : date.year - kTwoDigitYearLimit;
  when.tm_mon = date.month - 1;
  when.tm_mday = date.day;
  when.tm_hour = time.hour;
  when.tm_min = time.minute;
  when.tm_sec = 1;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  when.tm_isdst = -1;
  std::time_t result = std::mktime(&when);
  if (result == static_cast<std::time_t>(-1)) return std::nullopt;
  return result;
}

void ScheduledJob::advanceBy(long minutes) {
  // Example: 23:30 on 31 January plus 60 minutes gives 1470, which is one day and 30 minutes, so
  // the time becomes 0:30 and the loop below carries the day to 1 February.
  long of_day = time.hour * kMinutesPerHour + time.minute + minutes;
  long days = of_day / kMinutesPerDay;
  of_day %= kMinutesPerDay;
  time.hour = static_cast<short>(of_day / kMinutesPerHour);
  time.minute = static_cast<short>(of_day % kMinutesPerHour);
  time.pm = time.hour >= 12 ? 1 : 0;
  int day = date.day, month = date.month, year = date.year;
  while (days > 0) {
    long left_in_month = DateSpec::DaysInMonth(month, year) - day;
    if (days <= left_in_month) {
      day += static_cast<int>(days);
      break;
    }
    // The extra one is the step from the month's last day to the first of the next.
    days -= left_in_month + 1;
    day = 1;
    if (++month > kMonths) {
      month = 1;
      ++year;
    }
  }
  date.day = static_cast<short>(day);
  date.month = static_cast<short>(month);
  date.year = static_cast<short>(year);
}

int CompareJobs(const ScheduledJob &first, const ScheduledJob &second) {
  // The keys run from year down to minute, so the first difference decides.
  const int keys[][2] = {{first.date.year, second.date.year},
                         {first.date.month, second.date.month},
                         {first.date.day, second.date.day},
                         {first.time.hour, second.time.hour},
                         {first.time.minute, second.time.minute}};
  for (const auto &key : keys)
    if (int order = compare(key[0], key[1]); order != 0) return order;
  return 0;
}
