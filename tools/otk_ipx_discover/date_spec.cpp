/*
 * Turns three numbers or a separated text into a stored date, and stores nothing until the whole
 * input has passed. The text setter cuts the string at its separators, reads the three numbers,
 * lets the format pick month, day and year, and ends in the numeric setter, so both share one
 * range check. The constructor drops the result; valid, still 0 after a refusal, tells the caller.
 */
#include "date_spec.h"

#include <climits>
#include <cstring>

#include "decimal_text.h"
#include "ipx_results.h"

namespace {

constexpr int kMonths = 12;
constexpr int kFebruary = 2;
constexpr int kLeapCycle = 4;
constexpr int kFields = 3;

// Where month, day and year stand among the three fields of each format.
struct FieldOrder {
  int month, day, year;
};
// Indexed by the DateFormat value, so the rows must keep the enum's order. Row 2, {1, 2, 0}, reads
// 95/3/14 as month 3, day 14, year 95.
constexpr FieldOrder kFieldOrders[] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}};

}  // namespace

const int DateSpec::ds_noOfDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

DateSpec::DateSpec(const char *text, int text_format, char text_separator) {
  DsSetDate(text, text_format, text_separator);
}

int DateSpec::DaysInMonth(int month, int year) {
  if (month < 1 || month > kMonths) return 0;
  int days = ds_noOfDaysInMonth[month - 1];
  return month == kFebruary && year % kLeapCycle == 0 ? days + 1 : days;
}

int DateSpec::ValidateDate(int month, int day, int year) {
  bool good = month >= 1 && month <= kMonths && day >= 1 && year >= 1 && year <= SHRT_MAX &&
              day <= DaysInMonth(month, year);
  return good ? ipx::kSuccess : ipx::kFailure;
}

int DateSpec::DsSetDate(int new_month, int new_day, int new_year) {
  if (ValidateDate(new_month, new_day, new_year) != ipx::kSuccess) return ipx::kFailure;
  // The check has capped the year at SHRT_MAX, so the casts lose nothing.
  month = static_cast<short>(new_month);
  day = static_cast<short>(new_day);
  year = static_cast<short>(new_year);
  valid = 1;
  return ipx::kSuccess;
}

int DateSpec::DsSetDate(const char *text, int text_format, char text_separator) {
  if (text == nullptr || text_format < kMonthDayYear || text_format > kYearDayMonth)
    return ipx::kFailure;
  const char *field_start[kFields] = {text, nullptr, nullptr};
  for (int field = 1; field < kFields; ++field) {
    const char *mark = std::strchr(field_start[field - 1], text_separator);
    // A '\0' separator needs its own refusal: strchr finds the terminator, and the next field
    // would start past the end of the text.
    if (mark == nullptr || text_separator == '\0') return ipx::kFailure;
    field_start[field] = mark + 1;
  }
  int values[kFields];
  // Each field runs on to the end of the text, but reading stops at the first non-digit: 3/14/95
  // gives 3, 14 and 95. An empty field reads as 0, which the range check refuses.
  for (int field = 0; field < kFields; ++field)
    if (!ReadDecimal(field_start[field], &values[field])) return ipx::kFailure;
  const FieldOrder &order = kFieldOrders[text_format];
  if (DsSetDate(values[order.month], values[order.day], values[order.year]) != ipx::kSuccess)
    return ipx::kFailure;
  format = text_format;
  separator = text_separator;
  return ipx::kSuccess;
}

int DateSpec::DsGetDate(int *out_month, int *out_day, int *out_year) const {
  if (out_month == nullptr || out_day == nullptr || out_year == nullptr) return ipx::kFailure;
  *out_month = month;
  *out_day = day;
  *out_year = year;
  return ipx::kSuccess;
}
