// The discovery process's entry: the scheduler on the real clock, timer and
// firing, running the jobs of the configured agents.
#include <cstdio>

#include "messages.h"
#include "global.h"
#include "scheduler_engine.h"

SchedulerServices SystemSchedulerServices() {
  return {SystemClockNow, FireJob, ArmIntervalTimer, EndDiscoveryProcess};
}

void ipx_discover_main(std::vector<Server> servers) {
  BlockTimerSignal();
  static _SchedulerEngine engine(SystemSchedulerServices());
  geng = &engine;
  if (global.debugLevel != 0) std::fputs(ipx::text::kDebugDiscoverMain, stderr);
  for (const Server &server : servers) DoSchedulerRegistrations(geng, server);
}
