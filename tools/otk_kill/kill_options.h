// otk_kill's command line: what was given, and the checks of each mode.
#pragma once

#include <string>

#include "kill_constants.h"

namespace otk_kill {

struct KillOptions {
  bool all_mode = false;
  std::string agent_name;
  std::string agent_host;
  std::string manager_host;
  long seconds = 0;
  long microseconds = 0;
  bool seconds_given = false;
  bool microseconds_given = false;
  long timeout_seconds = kDefaultTimeoutSeconds;
  unsigned long version = kDefaultAgentVersion;
  bool version_given = false;
};

// Reads the options; a bad letter, a name that does not fit or a number
// out of its range prints the usage and exits 1. "-d" sets the library's
// debug level at once.
KillOptions read_options(int argc, char **argv);

// The checks of the chosen mode; a failed one prints its message and the
// usage and exits 1.
void check_options(const KillOptions &options);

}  // namespace otk_kill
