// The command line of otk_ipx_discover.
#pragma once

#include "global.h"

enum class OptionWalk { Continue, Usage };

// Walks the arguments two at a time. "-p" ends the walk: it adds the record
// built so far to `servers`, and its value is blanked in `argv` once copied
// so that the password does not stay visible in the process list.
OptionWalk walkOptions(int argc, char **argv, GlobalVars &vars, ServerList &servers);

// The usage text on standard error.
void usage();
