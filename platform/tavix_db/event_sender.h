// Database events: after a commit, the committing process tells every
// listener of this host (other than itself) what the commit changed.
#pragma once

#include <sqlite3.h>

namespace otkdb {

class Connection;

// Sends the changes with sequence numbers first..last to the listeners;
// a listener that cannot be reached is removed.
void send_change_events(Connection &connection, sqlite3_int64 first, sqlite3_int64 last);

}  // namespace otkdb
