/*
 * Tests the scheduler that keeps jobs in a list ordered by time, arms one timer for the head and
 * fires the head when it is dispatched. RegisterWithScheduler inserts a job;
 * DispatchJobAtScheduler fires the first one and then removes it, moves it on by its period or
 * cancels it. Clock, firing, timer and end of run reach the engine as SchedulerServices, so nearly
 * all tests replace them with FakeWorld and call the dispatcher by hand. The last test uses the
 * real services in a child process.
 */
#include "scheduler_engine.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "console_capture.h"
#include "ipx_results.h"

namespace {

// 1996-01-31 12:00:00 local time, the fake clock's start.
std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  // A negative tm_isdst lets mktime work out whether daylight saving time applies, so the hour
  // given is the hour on the local clock. Year and month are shifted above because tm counts years
  // from 1900 and months from 0.
  when.tm_isdst = -1;
  return std::mktime(&when);
}

// An engine on a clock, timer and firing of the test's own: each firing is
// noted as "<agent>:<operation>" and answers what `answers` says for it.
struct FakeWorld {
  std::time_t now = local_time(1996, 1, 31, 12, 0, 0);
  // Every delay the engine asked for, in order; a registration that leaves the timer alone adds
  // nothing.
  std::vector<int> armed;
  std::vector<std::string> fired;
  // Used up from the front, one for each firing; once it is empty, firings succeed.
  std::vector<int> answers;
  int finished = 0;

  // The callbacks hold a pointer to this object, so the world must outlive the engine. The tests
  // declare it first, which makes it the last of the two to be destroyed.
  SchedulerServices services() {
    return {[this] { return now; },
            [this](ScheduledJob &job) {
              fired.push_back(std::string(job.gid.name) + ":" + job.gid.op);
              int answer = answers.empty() ? ipx::kSuccess : answers.front();
              if (!answers.empty()) answers.erase(answers.begin());
              // Counting failures is the firing callback's task; the engine reads the count from
              // the job when it decides about cancelling.
              if (answer == ipx::kFailure) ++job.gid.failures;
              return answer;
            },
            [this](int seconds) { armed.push_back(seconds); },
            [this] { ++finished; }};
  }
};

GeneralId agent(const char *name) {
  GeneralId gid;
  std::snprintf(gid.name, sizeof gid.name, "%s", name);
  std::snprintf(gid.ip, sizeof gid.ip, "127.0.28.1");
  std::snprintf(gid.op, sizeof gid.op, "load");
  return gid;
}

// The default period "0:00" makes a job that runs once. Dates are read as month, day, year.
int register_start(_SchedulerEngine &engine, const char *name, const char *date, const char *time,
                   const char *period = "0:00") {
  return RegisterWithScheduler(&engine, time, period, date, agent(name), kMonthDayYear,
                               kStartJobFlag);
}

int period_of(const ScheduledJob &job) { return job.period.hour * 60 + job.period.minute; }

std::vector<std::string> job_names(const _SchedulerEngine &engine) {
  std::vector<std::string> names;
  for (const auto &job : engine.jobs) names.push_back(job->gid.name);
  return names;
}

TEST(SchedulerEngineTest, JobsStandInTimeOrderAndEqualTimesKeepRegistrationOrder) {
  FakeWorld world;
  _SchedulerEngine engine(world.services());
  ASSERT_EQ(register_start(engine, "late", "2/1/96", "9:00"), ipx::kSuccess);
  ASSERT_EQ(register_start(engine, "first", "1/31/96", "13:00"), ipx::kSuccess);
  ASSERT_EQ(register_start(engine, "second", "1/31/96", "13:00"), ipx::kSuccess);
  ASSERT_EQ(register_start(engine, "earlier year", "12/31/95", "23:59"), ipx::kSuccess);
  EXPECT_EQ(job_names(engine),
            (std::vector<std::string>{"earlier year", "first", "second", "late"}));
  // The clock stays at 12:00 on 1/31 although three of the jobs lie later: a dispatch takes the
  // head without asking whether it is due. That is the timer's business.
  for (int i = 0; i < 4; ++i) DispatchJobAtScheduler(&engine);
  EXPECT_EQ(world.fired, (std::vector<std::string>{"earlier year:load", "first:load",
                                                   "second:load", "late:load"}));
}

// The date, the time and the period are each checked: February 30, hour 25 and minute 60 are
// refused, and a refused call neither inserts a job nor arms the timer.
TEST(SchedulerEngineTest, UnreadableDatesAndTimesRegisterNoJob) {
  FakeWorld world;
  _SchedulerEngine engine(world.services());
  EXPECT_EQ(register_start(engine, "a", "2/30/96", "9:00"), ipx::kFailure);
  EXPECT_EQ(register_start(engine, "b", "1/31/96", "25:00"), ipx::kFailure);
  EXPECT_EQ(register_start(engine, "c", "1/31/96", "9:00", "1:60"), ipx::kFailure);
  EXPECT_TRUE(engine.jobs.empty());
  EXPECT_TRUE(world.armed.empty());
}

TEST(SchedulerEngineTest, TimerIsArmedForTheHeadOnly) {
  FakeWorld world;
  _SchedulerEngine engine(world.services());
  // Due in one hour (the job's second 1 adds a second).
  register_start(engine, "soon", "1/31/96", "13:00");
  // Later: not the head, the timer stays as it was.
  register_start(engine, "later", "1/31/96", "14:00");
  // Passed start job: 2 seconds.
  register_start(engine, "passed", "1/31/96", "11:00");
  RegisterWithScheduler(&engine, "10:00", "0:00", "1/31/96", agent("stop"), kMonthDayYear,
                        kStopJobFlag);
  // From 12:00:00 to 13:00:01 is 3601 seconds. The 14:00 job is not the head and arms nothing. The
  // passed start job becomes the head and gets 2 seconds, and the stop job for 10:00 goes in front
  // of it with 3.
  EXPECT_EQ(world.armed, (std::vector<int>{3601, 2, 3}));
}

TEST(SchedulerEngineTest, OneShotJobFiresOnceAndTheLastOneEndsTheRun) {
  ConsoleCapture console;
  FakeWorld world;
  _SchedulerEngine engine(world.services());
  register_start(engine, "once", "1/31/96", "13:00");
  DispatchJobAtScheduler(&engine);
  // Without a period the job leaves the list after firing, and the empty list triggers the closing
  // message and the finish callback.
  EXPECT_TRUE(engine.jobs.empty());
  EXPECT_EQ(world.finished, 1);
  EXPECT_EQ(console.take(), "IPX Discovery Done\n \n");
}

struct PeriodCase {
  const char *date, *time, *period;
  short month, day, year, hour, minute;
};

TEST(SchedulerEngineTest, PeriodicJobsMoveOnWithCarriesAsUpdates) {
  // Carries run from minutes to hours to days to months to years. For 4/30/96 22:45 plus 3:20 the
  // minutes give 65, so 5 with one hour carried; the hours give 26, so 2 with one day carried;
  // April has 30 days, so the date is 5/1. The two February rows differ because 1996 is a leap
  // year and 1997 is not.
  const PeriodCase cases[] = {
      {"1/31/96", "23:30", "1:00", 2, 1, 96, 0, 30},
      {"2/28/96", "23:00", "2:00", 2, 29, 96, 1, 0},
      {"2/28/97", "23:00", "2:00", 3, 1, 97, 1, 0},
      {"12/31/96", "23:59", "0:01", 1, 1, 97, 0, 0},
      {"4/30/96", "22:45", "3:20", 5, 1, 96, 2, 5},
      {"6/15/96", "10:10", "0:50", 6, 15, 96, 11, 0},
  };
  for (const PeriodCase &c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time + " + " + c.period);
    FakeWorld world;
    // The clock stands before every job, so each moves on by one period.
    world.now = local_time(1995, 1, 1, 0, 0, 0);
    _SchedulerEngine engine(world.services());
    ASSERT_EQ(register_start(engine, "agent", c.date, c.time, c.period), ipx::kSuccess);
    DispatchJobAtScheduler(&engine);
    ASSERT_EQ(engine.jobs.size(), 1u);
    const ScheduledJob &job = *engine.jobs.front();
    EXPECT_EQ(job.date.month, c.month);
    EXPECT_EQ(job.date.day, c.day);
    EXPECT_EQ(job.date.year, c.year);
    EXPECT_EQ(job.time.hour, c.hour);
    EXPECT_EQ(job.time.minute, c.minute);
    // The first firing is a load; once the job moves on to its next time its operation becomes an
    // update.
    EXPECT_STREQ(job.gid.op, "update");
  }
}

TEST(SchedulerEngineTest, PassedPeriodicJobMovesToItsFirstFutureTime) {
  FakeWorld world;
  world.now = local_time(1996, 1, 31, 12, 0, 0);
  _SchedulerEngine engine(world.services());
  // Every 5 hours from 1/21 3:10: the first time after 1/31 12:00 is 13:10,
  // the one after it 18:10; the clock does not move.
  ASSERT_EQ(register_start(engine, "agent", "1/21/96", "3:10", "5:00"), ipx::kSuccess);
  DispatchJobAtScheduler(&engine);
  DispatchJobAtScheduler(&engine);
  // Two dispatches give two firings: the times that passed between 1/21 and 1/31 are skipped, not
  // made up for.
  ASSERT_EQ(world.fired.size(), 2u);
  const ScheduledJob &job = *engine.jobs.front();
  EXPECT_EQ(job.date.day, 31);
  EXPECT_EQ(job.time.hour, 18);
  EXPECT_EQ(job.time.minute, 10);
  // The passed start is armed with 2 seconds. From 12:00:00 to 13:10:01 is 4201 seconds and to
  // 18:10:01 is 22201, both measured from the clock that stands still.
  EXPECT_EQ(world.armed, (std::vector<int>{2, 4201, 22201}));
}

TEST(SchedulerEngineTest, StopJobRemovesOnlyItsOwnAgentsJobs) {
  FakeWorld world;
  _SchedulerEngine engine(world.services());
  register_start(engine, "alpha", "1/31/96", "13:00", "1:00");
  register_start(engine, "beta", "1/31/96", "13:30", "1:00");
  RegisterWithScheduler(&engine, "12:30", "0:00", "1/31/96", agent("alpha"), kMonthDayYear,
                        kStopJobFlag);
  // The stop job for 12:30 is the head, so this single dispatch handles it. Alpha's 13:00 job goes
  // along with the stop job itself, and beta, registered under another name, stays.
  DispatchJobAtScheduler(&engine);
  EXPECT_EQ(job_names(engine), std::vector<std::string>{"beta"});
  EXPECT_EQ(world.fired, std::vector<std::string>{"alpha:load"});
}

TEST(SchedulerEngineTest, FailuresCancelAJobOnlyAfterTheLimit) {
  struct LimitCase {
    int failures_before;
    int answer;
    bool cancelled;
  };
  // A job is cancelled when its firing fails and the count then exceeds 3000: 2999 grows to 3000
  // and stays, 3000 grows to 3001 and goes. A firing that does not fail keeps the job however high
  // the count is.
  const LimitCase cases[] = {
      {2999, ipx::kFailure, false},
      {3000, ipx::kFailure, true},
      {3000, ipx::kNothingToDo, false},
      {5000, ipx::kSuccess, false},
  };
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(c.failures_before);
    ConsoleCapture console;
    FakeWorld world;
    world.answers = {c.answer};
    _SchedulerEngine engine(world.services());
    register_start(engine, "flaky", "1/31/96", "13:00", "1:00");
    // A second job keeps the list from running empty, so the sizes 1 and 2 show whether the first
    // was cancelled. It is dated a day later so that "flaky" is the head.
    register_start(engine, "other", "2/1/96", "13:00", "1:00");
    engine.jobs.front()->gid.failures = c.failures_before;
    DispatchJobAtScheduler(&engine);
    std::string lines = console.take();
    EXPECT_EQ(engine.jobs.size(), c.cancelled ? 1u : 2u);
    EXPECT_EQ(lines.find("IPX Discover  : Cancel the scheduling job for the NetWare Export "
                         "Service flaky due to unable to connect !\n") != std::string::npos,
              c.cancelled);
  }
}

TEST(SchedulerEngineTest, FailureCountGrowsAndSurvivesReArming) {
  FakeWorld world;
  world.answers = {ipx::kFailure, ipx::kSuccess, ipx::kFailure};
  _SchedulerEngine engine(world.services());
  register_start(engine, "agent", "1/31/96", "13:00", "1:00");
  for (int i = 0; i < 3; ++i) DispatchJobAtScheduler(&engine);
  // Two failures around one success give 2: a success does not reset the count, and moving the job
  // to its next time carries it along.
  EXPECT_EQ(engine.jobs.front()->gid.failures, 2);
}

TEST(SchedulerEngineTest, ServerRecordsGiveStartAndStopJobs) {
  struct RecordCase {
    const char *what;
    const char *start_date, *start_time, *stop_date, *stop_time;
    std::vector<std::string> jobs;  // agent:operation in list order
  };
  // A start or stop job needs both its date and its time; a half-filled pair is left out without
  // affecting the other. Stop jobs carry an empty operation, hence "FS1:". In the last row 31 is
  // read as the month, so no job results.
  const RecordCase cases[] = {
      {"start and stop", "1/31/96", "13:00", "2/1/96", "8:00", {"FS1:load", "FS1:"}},
      {"start only", "1/31/96", "13:00", "", "", {"FS1:load"}},
      {"stop date without stop time", "1/31/96", "13:00", "2/1/96", "", {"FS1:load"}},
      {"no start time", "1/31/96", "", "2/1/96", "8:00", {"FS1:"}},
      {"day before month", "31/1/96", "13:00", "", "", {}},
  };
  for (const RecordCase &c : cases) {
    SCOPED_TRACE(c.what);
    FakeWorld world;
    _SchedulerEngine engine(world.services());
    Server server{};
    std::snprintf(server.name, sizeof server.name, "FS1");
    std::snprintf(server.ip, sizeof server.ip, "127.0.28.2");
    std::snprintf(server.passwd, sizeof server.passwd, "pw");
    std::snprintf(server.startDate, sizeof server.startDate, "%s", c.start_date);
    std::snprintf(server.startTime, sizeof server.startTime, "%s", c.start_time);
    std::snprintf(server.stopDate, sizeof server.stopDate, "%s", c.stop_date);
    std::snprintf(server.stopTime, sizeof server.stopTime, "%s", c.stop_time);
    std::snprintf(server.period, sizeof server.period, "1:00");
    DoSchedulerRegistrations(&engine, server);
    std::vector<std::string> jobs;
    for (const auto &job : engine.jobs) {
      jobs.push_back(std::string(job->gid.name) + ":" + job->gid.op);
      EXPECT_STREQ(job->gid.passwd, "pw");
      // For a stop job both sides are 0, so the check bites on start jobs, where "1:00" must give
      // 60 minutes.
      EXPECT_EQ(job->isStartJob() ? period_of(*job) : 0, job->isStartJob() ? 60 : 0);
    }
    EXPECT_EQ(jobs, c.jobs);
  }
}

// The real timer: a job whose time has passed fires about two seconds after
// it was registered, and the process ends with status 0 when none is left.
TEST(SchedulerEngineTest, RealTimerRunsTheJobAndEndsTheProcess) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // The run has to happen in a child because EndDiscoveryProcess ends the process that calls it.
  // The pipe created beforehand carries the names of the fired jobs back to the test.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    int console[2];
    if (pipe(console) != 0) _exit(3);
    // Console output goes into a pipe whose read end stays open in the child, so writing to it
    // does not fail for want of a reader.
    global.consolePipe[1] = console[1];
    // Must come before the registrations, because they arm the real timer.
    BlockTimerSignal();
    auto fire = [&](ScheduledJob &job) {
      std::string line = std::string(job.gid.name) + "\n";
      if (write(report[1], line.data(), line.size()) < 0) _exit(4);
      return ipx::kSuccess;
    };
    SchedulerServices services{SystemClockNow, fire, ArmIntervalTimer, EndDiscoveryProcess};
    static _SchedulerEngine engine(services);
    register_start(engine, "first", "1/1/96", "0:00");
    register_start(engine, "second", "1/1/96", "0:00");
    RunSchedulerLoop(&engine);
    // Reached if the loop returns instead of ending the process. Statuses 3, 4 and 5 keep the
    // child's failures apart from the expected 0, and _exit leaves without running the exit
    // handlers inherited from the test program.
    _exit(5);
  }
  // The parent must close its copy of the write end; otherwise the read loop below would not see
  // the end of the data after the child has gone.
  close(report[1]);
  std::string fired;
  char chunk[64];
  ssize_t got;
  while ((got = read(report[0], chunk, sizeof chunk)) > 0) fired.append(chunk, static_cast<size_t>(got));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fired, "first\nsecond\n");
}

}  // namespace
