/*
 * Keeps the discovery jobs in order of time and runs the first one whenever the timer signal
 * arrives. Registration turns a Server record into a start job, a stop job or both, and arms the
 * timer when a new job lands at the front. RunSchedulerLoop waits for the signal and reaches the
 * engine through `geng`; each dispatch takes the front job off, fires it, puts it back if it
 * repeats, and arms the timer for the next. When the list is empty after a dispatch, the finish
 * service is called.
 */
#include "scheduler_engine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

#include "console_line.h"
#include "messages.h"
#include "global.h"
#include "ipx_results.h"

// TimerFunc receives only a signal number, so it finds its engine here. RunSchedulerLoop sets it
// before the first wait.
_SchedulerEngine *geng = nullptr;

namespace {

constexpr const char *kLoadOperation = "load";
constexpr const char *kUpdateOperation = "update";
constexpr const char *kOncePeriod = "0:00";
constexpr int kFailureLimit = 3000;
// Seconds to wait when a job is already due or overdue; a stop job waits one second longer than a
// start job.
constexpr int kPassedStartDelay = 2;
constexpr int kPassedStopDelay = 3;
constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;

bool debugging() { return global.debugLevel != 0; }

// Copies a text into a fixed field; the identity's fields are wider than
// any field of the record it comes from.
template <std::size_t Width>
void copy_text(char (&field)[Width], const std::string &text) {
  std::snprintf(field, Width, "%s", text.c_str());
}

long period_minutes(const ScheduledJob &job) {
  return job.period.hour * kMinutesPerHour + job.period.minute;
}

// A periodic job whose next time has passed moves on to its first time in
// the future, rather than firing once for every period it missed.
void skip_missed_periods(ScheduledJob &job, std::time_t now) {
  long step = period_minutes(job);
  std::optional<std::time_t> when = job.calendarTime();
  // A period of zero must leave here, since the loop below would otherwise never get past `now`.
  if (!when || *when > now || step <= 0) return;
  // Example: due 10:00, now 13:30, period 60 gives 3 missed periods. The job jumps two of them to
  // 12:00, and the loop then steps to 13:00 and 14:00.
  long missed = (now - *when) / kSecondsPerMinute / step;
  // One step short of the estimate: a daylight-saving change may make it long.
  if (missed > 1) job.advanceBy((missed - 1) * step);
  while ((when = job.calendarTime()) && *when <= now) job.advanceBy(step);
}

// Puts the job after every job due at the same time or earlier; true when
// it became the first job.
bool insert_in_order(_SchedulerEngine *engine, std::unique_ptr<ScheduledJob> job) {
  auto place = engine->jobs.begin();
  while (place != engine->jobs.end() && CompareJobs(**place, *job) <= 0) ++place;
  // Must be asked before the insertion, after which begin() is the new job and no longer equals
  // `place`.
  bool first = place == engine->jobs.begin();
  engine->jobs.insert(place, std::move(job));
  return first;
}

void remove_jobs_of(_SchedulerEngine *engine, const std::string &agent_name) {
  engine->jobs.remove_if([&](const std::unique_ptr<ScheduledJob> &job) {
    return agent_name == job->gid.name;
  });
}

}  // namespace

void ArmIntervalTimer(int seconds) {
  // The zeroed interval makes the timer go off once; arming it again replaces a pending one.
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

std::time_t SystemClockNow() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) std::fputs(ipx::text::kTimeOfDayError, stderr);
  return now.tv_sec;
}

// The discovery process is a fork of the window process: it leaves without
// running the window's exit handlers.
void EndDiscoveryProcess() {
  // _exit does not write out buffered output, so this has to come first.
  std::fflush(nullptr);
  _exit(0);
}

_SchedulerEngine::_SchedulerEngine(SchedulerServices services_in)
    : created(services_in.now()), services(std::move(services_in)) {}

// The signal's default action ends the process, so it must be blocked before an armed timer can go
// off. Once blocked it stays pending until sigwaitinfo takes it.
sigset_t BlockTimerSignal() {
  sigset_t timer_signal;
  sigemptyset(&timer_signal);
  sigaddset(&timer_signal, SIGALRM);
  sigprocmask(SIG_BLOCK, &timer_signal, nullptr);
  return timer_signal;
}

void RunSchedulerLoop(_SchedulerEngine *engine) {
  sigset_t timer_signal = BlockTimerSignal();
  geng = engine;
  for (;;) {
    if (sigwaitinfo(&timer_signal, nullptr) < 0) {
      // Another signal's handler cut the wait short; the timer is still to come.
      if (errno == EINTR) continue;
      return;
    }
    TimerFunc(SIGALRM);
  }
}

void TimerFunc(int) {
  if (geng != nullptr) DispatchJobAtScheduler(geng);
}

void DoSchedulerRegistrations(_SchedulerEngine *engine, const Server &server) {
  GeneralId gid;
  copy_text(gid.name, serverFieldText(server.name));
  copy_text(gid.ip, serverFieldText(server.ip));
  copy_text(gid.passwd, serverFieldText(server.passwd));
  std::string start_time = serverFieldText(server.startTime), start_date = serverFieldText(server.startDate);
  std::string stop_time = serverFieldText(server.stopTime), stop_date = serverFieldText(server.stopDate);
  // A job needs both its time and its date; with either one empty it is left out.
  if (!start_time.empty() && !start_date.empty()) {
    copy_text(gid.op, kLoadOperation);
    RegisterWithScheduler(engine, start_time.c_str(), serverFieldText(server.period).c_str(),
                          start_date.c_str(), gid, server.dateFormat, kStartJobFlag);
  }
  // Registered after the start job, so a stop job due at the same minute is placed behind it.
  if (!stop_date.empty() && !stop_time.empty()) {
    gid.op[0] = '\0';
    RegisterWithScheduler(engine, stop_time.c_str(), kOncePeriod, stop_date.c_str(), gid,
                          server.dateFormat, kStopJobFlag);
  }
}

int RegisterWithScheduler(_SchedulerEngine *engine, const char *time_text, const char *period_text,
                          const char *date_text, const GeneralId &gid, int date_format, int flags) {
  auto job = std::make_unique<ScheduledJob>(time_text, period_text, date_text, gid, date_format, flags);
  if (debugging()) std::fputs(ipx::text::kDebugRegister, stderr);
  return RegisterWithSchedulerEngine(engine, std::move(job));
}

int RegisterWithSchedulerEngine(_SchedulerEngine *engine, std::unique_ptr<ScheduledJob> job) {
  if (engine == nullptr || !job || job->valid != 1) return ipx::kFailure;
  // The list takes over ownership, but the job itself stays at the same address, so this pointer
  // remains good for RegisterTimer.
  const ScheduledJob *added = job.get();
  // When the job is not first, the timer already set for an earlier job stays as it is.
  if (insert_in_order(engine, std::move(job))) RegisterTimer(engine, added);
  return ipx::kSuccess;
}

int TimeToFireJob(const ScheduledJob &job, std::time_t now) {
  std::optional<std::time_t> when = job.calendarTime();
  if (!when) return -1;
  // Negative when the time has passed; RegisterTimer treats that and the -1 above alike.
  return static_cast<int>(*when - now);
}

void RegisterTimer(_SchedulerEngine *engine, const ScheduledJob *job) {
  if (engine->jobs.empty() || engine->jobs.front().get() != job) return;
  int seconds = TimeToFireJob(*job, engine->services.now());
  if (debugging()) std::fprintf(stderr, ipx::text::kDebugFireSecs, seconds);
  // Arming with 0 would switch the timer off and the job would never run, so at least a short
  // delay is used.
  if (seconds < 1) seconds = job->isStartJob() ? kPassedStartDelay : kPassedStopDelay;
  if (debugging()) std::fputs(ipx::text::kDebugSetTimer, stderr);
  engine->services.arm(seconds);
}

void DispatchJobAtScheduler(_SchedulerEngine *engine) {
  if (engine->jobs.empty()) return;
  // The job leaves the list before it fires and is destroyed on return unless it is put back
  // below.
  std::unique_ptr<ScheduledJob> job = std::move(engine->jobs.front());
  engine->jobs.pop_front();
  // Name and failure count are read first because firing gets the job by a changeable reference.
  const std::string name = job->gid.name;
  const int failures_before = job->gid.failures;
  int result = engine->services.fire(*job);
  // Only a failure on top of 3000 earlier ones drops the job here; below that, a failed periodic
  // job is rescheduled like a successful one.
  if (result == ipx::kFailure && failures_before >= kFailureLimit) {
    PutConsoleLine(ipx::text::kJobCancelled, name.c_str());
  } else if (!job->isStartJob()) {
    remove_jobs_of(engine, name);
  } else if (!job->fireOnce()) {
    // One period is always added, so the job moves on even if its own time has not quite passed;
    // the next call then skips periods already missed.
    job->advanceBy(period_minutes(*job));
    skip_missed_periods(*job, engine->services.now());
    copy_text(job->gid.op, kUpdateOperation);
    insert_in_order(engine, std::move(job));
  }
  if (engine->jobs.empty()) {
    global.put(ipx::text::kDiscoveryDone);
    global.put(ipx::text::kDoneTrailer);
    engine->services.finish();
    // Needed when the finish service returns, since there is no front job to arm.
    return;
  }
  RegisterTimer(engine, engine->jobs.front().get());
}
