// The agents a window-less discovery run asks, each written as
// "name,ip,password[,start date,start time,period[,stop date,stop time]]"
// (dates month/day/year, times and period hours:minutes). Without a
// schedule an agent is asked once, now.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server.h"

// The server record of one agent text; none when a field is missing or too
// long for its place in the record.
std::optional<Server> parseAgent(const std::string &text);

// Every agent of a file, one a line; blank lines and lines starting with
// "#" are skipped. None when the file cannot be read or a line is refused,
// with the line's number in `bad_line`.
std::optional<std::vector<Server>> readAgentFile(const std::string &path, int *bad_line);
