/*
 * Reads "hour:minute" texts and stores them in a TimeSpec. The text forms split the text and hand
 * the numbers to the numeric forms, which check the range before they change a field, so a refused
 * time leaves the object as it was.
 */
#include "time_spec.h"

#include <climits>
#include <cstring>

#include "decimal_text.h"
#include "ipx_results.h"

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kNoon = 12;

}  // namespace

bool SplitClockText(const char *text, int *hour, int *minute) {
  if (text == nullptr) return false;
  const char *colon = std::strchr(text, ':');
  if (colon == nullptr) return false;
  // The results count only when both parts were read, so callers split into local variables first.
  return ReadDecimal(text, hour) && ReadDecimal(colon + 1, minute);
}

int TimeSpec::ValidateTime(int hour, int minute) {
  // 0:00 to 23:59 pass; 24:00 is refused.
  bool good = hour >= 0 && hour < kHoursPerDay && minute >= 0 && minute < kMinutesPerHour;
  return good ? ipx::kSuccess : ipx::kFailure;
}

int TimeSpec::TsSetTime(int new_hour, int new_minute, int afternoon) {
  if (ValidateTime(new_hour, new_minute) != ipx::kSuccess) return ipx::kFailure;
  pm = afternoon;
  // Twelve without the afternoon flag is midnight and is stored as 0; an hour such as 13 sets `pm`
  // whatever the flag says.
  if (new_hour == kNoon && afternoon == 0) new_hour = 0;
  if (new_hour > kNoon) pm = 1;
  hour = static_cast<short>(new_hour);
  minute = static_cast<short>(new_minute);
  valid = 1;
  return ipx::kSuccess;
}

int TimeSpec::TsSetMilitaryTime(int new_hour, int new_minute) {
  if (ValidateTime(new_hour, new_minute) != ipx::kSuccess) return ipx::kFailure;
  // Noon counts as afternoon: 12:00 gives 1, 11:59 gives 0.
  pm = new_hour >= kNoon ? 1 : 0;
  hour = static_cast<short>(new_hour);
  minute = static_cast<short>(new_minute);
  valid = 1;
  return ipx::kSuccess;
}

int TimeSpec::TsSetTime(const char *text, int afternoon) {
  int new_hour = 0, new_minute = 0;
  if (!SplitClockText(text, &new_hour, &new_minute)) return ipx::kFailure;
  return TsSetTime(new_hour, new_minute, afternoon);
}

int TimeSpec::TsSetMilitaryTime(const char *text) {
  int new_hour = 0, new_minute = 0;
  if (!SplitClockText(text, &new_hour, &new_minute)) return ipx::kFailure;
  return TsSetMilitaryTime(new_hour, new_minute);
}

int TimeSpec::TsGetTime(int *out_hour, int *out_minute) const {
  // With either pointer missing, neither value is written.
  if (out_hour == nullptr || out_minute == nullptr) return ipx::kFailure;
  *out_hour = hour;
  *out_minute = minute;
  return ipx::kSuccess;
}
