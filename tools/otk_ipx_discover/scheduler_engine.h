// The discovery process's job list, ordered by next date and time, and the
// loop that runs the first job whenever the timer says it is due.
#pragma once

#include <csignal>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "scheduled_job.h"
#include "server.h"

// What the engine asks of the world; tests put in their own clock, timer
// and firing.
struct SchedulerServices {
  std::function<std::time_t()> now;
  // One firing: 2 done, 1 nothing to do, -1 failure.
  std::function<int(ScheduledJob &)> fire;
  // Arms the one-shot timer for `seconds`.
  std::function<void(int seconds)> arm;
  // No job is left: the process ends.
  std::function<void()> finish;
};

// The real pieces: the system clock, the one-shot real-time interval timer
// and the end of the process with status 0.
std::time_t SystemClockNow();
void ArmIntervalTimer(int seconds);
void EndDiscoveryProcess();

// The services of a real discovery process: the system clock, FireJob, the
// real-time interval timer and the end of the process with status 0.
SchedulerServices SystemSchedulerServices();

struct _SchedulerEngine {
  explicit _SchedulerEngine(SchedulerServices services_in);

  std::list<std::unique_ptr<ScheduledJob>> jobs;
  std::time_t created;
  SchedulerServices services;
};

extern _SchedulerEngine *geng;

// Registers every server's jobs on a new engine with the system services
// and returns; RunSchedulerLoop then runs the jobs until none is left, and
// the process ends with status 0.
void ipx_discover_main(std::vector<Server> servers);

void DoSchedulerRegistrations(_SchedulerEngine *engine, const Server &server);
int RegisterWithScheduler(_SchedulerEngine *engine, const char *time_text, const char *period_text,
                          const char *date_text, const GeneralId &gid, int date_format, int flags);
int RegisterWithSchedulerEngine(_SchedulerEngine *engine, std::unique_ptr<ScheduledJob> job);
void RegisterTimer(_SchedulerEngine *engine, const ScheduledJob *job);
// Seconds from now until the job is due; -1 when its date cannot be placed.
int TimeToFireJob(const ScheduledJob &job, std::time_t now);
// Fires the first job and brings the list up to date.
void DispatchJobAtScheduler(_SchedulerEngine *engine);
// Runs the due job each time the timer has gone off.
void TimerFunc(int signal_number);
// Holds the timer's signal back, so that it only wakes RunSchedulerLoop;
// answers the set holding that signal.
sigset_t BlockTimerSignal();
// Waits for the timer and dispatches, for ever; returns only when the
// timer signal cannot be waited for.
void RunSchedulerLoop(_SchedulerEngine *engine);

// One discovery run of the job's agent (or the stop line of a stop job).
int FireJob(ScheduledJob &job);
