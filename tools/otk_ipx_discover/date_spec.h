// A calendar date as the schedule holds it; the year stays as entered (95
// stays 95). Setters answer 2 or -1; a refusal leaves the value as it was.
#pragma once

// The order of a date's fields.
enum DateFormat { kMonthDayYear = 0, kDayMonthYear = 1, kYearMonthDay = 2, kYearDayMonth = 3 };

class DateSpec {
 public:
  DateSpec() = default;
  DateSpec(const char *text, int format, char separator);

  static int ValidateDate(int month, int day, int year);
  // Days in the month, February 29 in a year divisible by 4.
  static int DaysInMonth(int month, int year);

  int DsSetDate(int month, int day, int year);
  // The text holds three decimal fields parted by the separator, in the
  // order the format names.
  int DsSetDate(const char *text, int format, char separator);
  int DsGetDate(int *month, int *day, int *year) const;

  static const int ds_noOfDaysInMonth[12];

  short valid = 0;
  short month = 0;
  short day = 0;
  short year = 0;
  int format = kMonthDayYear;
  char separator = '/';
};
