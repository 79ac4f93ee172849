// The server pipe: the configured agents go from the window process to the
// discovery process as whole Server records, one write each, and a record
// whose tag is "end" closes the list.
#pragma once

#include <vector>

#include "global.h"

// Writes every record of `servers`, then the terminator, into `fd`.
void send_queue(int fd, const ServerList &servers);
// Reads records from `fd` until the terminator, end of file or a read error,
// appending each agent record to `servers`.
void read_queue(int fd, std::vector<Server> &servers);
