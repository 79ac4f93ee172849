// All mode: every request of the activity log, killed as the local host.
#pragma once

#include <string>
#include <sys/time.h>
#include <tavix.h>

#include "kill_list.h"

namespace otk_kill {

// True when `kill_list` holds the same request (request value, agent
// address, program and version) as `record`.
bool alreadyKilled(const KillList &kill_list, const Tavix_activity *record);

// Appends `record` to `kill_list` with signals blocked; false after a
// message when it cannot.
bool killedIt(KillList &kill_list, Tavix_activity *record);

// Kills every request of `activity_list` in log order, waits for the
// platform to take them off the log, and says whether `activity_log` is
// gone or empty.
bool kill_all_requests(const TavixList &activity_list, const std::string &activity_log, timeval timeout);

}  // namespace otk_kill
