// The calls that register and remove listeners for database events.
#include <unistd.h>

#include "connection.h"
#include "failure.h"
#include "otkdb_listeners.h"

using otkdb::Connection;
using otkdb::fail;
using otkdb::Sql;
using otkdb::StatementUse;

extern "C" {

int otkdb_add_listener(const char *host, unsigned long program, unsigned long version, unsigned long procedure) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (!host || !*host) return fail(OTKDB_ERR_BAD_ARGUMENT);
  // The values must be bound in the order of the statement's parameters. The host's bytes are not
  // copied, which is fine here because the use ends before the call returns.
  StatementUse use(connection->statement(Sql::InsertListener));
  use.bind(host).bind(static_cast<long long>(program)).bind(static_cast<long long>(version));
  use.bind(static_cast<long long>(procedure)).bind(static_cast<long long>(getpid()));
  return use.run() ? 1 : fail(OTKDB_ERR_STORAGE);
}

int otkdb_remove_listener(const char *host, unsigned long program, unsigned long version) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (!host || !*host) return fail(OTKDB_ERR_BAD_ARGUMENT);
  // A delete that matches no row still runs to its end, so success alone cannot tell whether the
  // listener existed. The connection's change count can: from 7 to 8 means a row went, while 7
  // before and after gives OTKDB_ERR_NOT_FOUND.
  long long before = connection->total_changes();
  StatementUse use(connection->statement(Sql::DeleteListener));
  use.bind(host).bind(static_cast<long long>(program)).bind(static_cast<long long>(version));
  if (!use.run()) return fail(OTKDB_ERR_STORAGE);
  return connection->total_changes() > before ? 1 : fail(OTKDB_ERR_NOT_FOUND);
}

long otkdb_count_listeners(void) {
  Connection *connection = Connection::current();
  // Failures give -1 here, because 0 is a proper count.
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN, -1L);
  StatementUse use(connection->statement(Sql::CountListeners));
  if (use.step() != SQLITE_ROW) return fail(OTKDB_ERR_STORAGE, -1L);
  return static_cast<long>(use.integer(0));
}

long otkdb_listener_told(const char *host, unsigned long program, unsigned long version) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN, -1L);
  if (!host || !*host) return fail(OTKDB_ERR_BAD_ARGUMENT, -1L);
  StatementUse use(connection->statement(Sql::ListenerTold));
  use.bind(host).bind(static_cast<long long>(program)).bind(static_cast<long long>(version));
  const int step = use.step();
  // Ending at the first step means that no row matched, which is an unknown listener; it is told
  // apart from an error of the step itself. Both give -1, so the caller reads otk_error to know
  // which it was.
  if (step == SQLITE_DONE) return fail(OTKDB_ERR_NOT_FOUND, -1L);
  if (step != SQLITE_ROW) return fail(OTKDB_ERR_STORAGE, -1L);
  return static_cast<long>(use.integer(0));
}

}  // extern "C"
