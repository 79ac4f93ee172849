// A time of day as the schedule holds it. Setters answer 2 or -1 (the
// scheduler's scale); a refusal leaves the value as it was.
#pragma once

class TimeSpec {
 public:
  static int ValidateTime(int hour, int minute);

  // A twelve-hour entry: 12 without the afternoon flag is midnight.
  int TsSetTime(int hour, int minute, int afternoon);
  int TsSetMilitaryTime(int hour, int minute);
  // Text forms "h:m"; digits after leading blanks are read, the rest of each
  // side ignored ("12:00pm" is 12 and 0).
  int TsSetTime(const char *text, int afternoon);
  int TsSetMilitaryTime(const char *text);
  int TsGetTime(int *hour, int *minute) const;

  short valid = 0;
  int pm = 0;
  short hour = 0;
  short minute = 0;
};

// Splits "h:m" at its first colon into two decimal numbers; false without a
// colon or with a number out of the int range.
bool SplitClockText(const char *text, int *hour, int *minute);
