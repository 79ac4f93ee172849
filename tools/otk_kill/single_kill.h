// Single mode: the requests of one manager on one agent.
#pragma once

#include "kill_options.h"

namespace otk_kill {

// Kills as the options say and gives the exit status.
int kill_single(const KillOptions &options);

// A library error code as exit status: kept within 1..255, so that no
// failure can pass for success.
int exit_status_of(int error_code);

}  // namespace otk_kill
