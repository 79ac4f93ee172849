// One timed job of the discovery process: a start job (one discovery run of
// one agent, maybe repeated every period) or a stop job (which ends the
// agent's jobs).
#pragma once

#include <ctime>
#include <optional>

#include "date_spec.h"
#include "general_id.h"
#include "time_spec.h"

enum JobFlags { kStartJobFlag = 16, kStopJobFlag = 8 };

class ScheduledJob {
 public:
  // Reads the date in `date_format` with "/", the time and the period as
  // 24-hour texts; `valid` is 1 only when all three were accepted.
  ScheduledJob(const char *time_text, const char *period_text, const char *date_text,
               const GeneralId &id_of_agent, int date_format, int job_flags);
  ScheduledJob(const ScheduledJob &) = delete;
  ScheduledJob &operator=(const ScheduledJob &) = delete;

  bool isStartJob() const { return (flags & kStartJobFlag) != 0; }
  bool fireOnce() const { return period.hour == 0 && period.minute == 0; }
  // The job's date and time as a local calendar time, at second 1.
  std::optional<std::time_t> calendarTime() const;
  // Moves date and time on by `minutes`, carrying into hours, days, months
  // and years.
  void advanceBy(long minutes);

  int valid = 0;
  int id = 0;
  int flags = 0;
  DateSpec date;
  TimeSpec time;
  TimeSpec period;
  GeneralId gid;
};

// -1, 0 or 1 by year, month, day, hour and minute.
int CompareJobs(const ScheduledJob &first, const ScheduledJob &second);
