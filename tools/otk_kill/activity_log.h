// The platform's activity log: the requests it has running on agents, one
// 32-byte record each, every field a 32-bit big-endian word, no header.
#pragma once

#include <string>
#include <tavix.h>

namespace otk_kill {

// Frees a record an activity list owns.
void free_activity(void *record);

// The record in its 32 bytes.
Tavix_activity decode_activity(const unsigned char *bytes);

// Reads records from `fd` to its end, appending each to `activity_list`
// (which owns them). A read error, a record that cannot be had, or a piece
// shorter than a record at the end prints its message (naming `path`) and
// gives false.
bool read_activity_records(int fd, TavixList &activity_list, const std::string &path);

// Fills `activity_list` from the log the configuration names (or the default
// log), read under a lock and with signals blocked; `activity_log` gets its
// path. A missing log holds nothing to kill. False after a message on failure.
bool build_kill_list(TavixList &activity_list, std::string &activity_log);

}  // namespace otk_kill
