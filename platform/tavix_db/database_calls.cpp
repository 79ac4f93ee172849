// Opening the database and the calls that store, read and remove elements.
#include "connection.h"
#include "element_store.h"
#include "failure.h"
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otkdb_limits.h"
#include "transaction.h"

#include <cstdlib>
#include <string>

using otkdb::Connection;
using otkdb::ElementBuffer;
using otkdb::fail;

int otk_error = OTKDB_ERR_NONE;

namespace {

// Treats a variable set to nothing like an unset one, so an empty OTK_DATABASE_DIR falls through
// to OTKHOME.
const char *environment(const char *name) {
  const char *value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Copies into stored the element of that name exactly as the database holds
// it, and its row id, when the cache has it. Called inside the write
// transaction, where no other process can commit after the check.
bool stored_copy(Connection &connection, const char *name, char *stored, sqlite3_int64 *id) {
  otkdb::ElementCache *cache = connection.revalidated_cache();
  long long held_id = 0;
  if (!cache || !cache->copy_to(name, stored, &held_id)) return false;
  *id = held_id;
  return true;
}

// Stores the buffer as a new element, or over the stored one of its name.
int store(char *buf, bool adding) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (!buf) return fail(OTKDB_ERR_BAD_ARGUMENT);
  ElementBuffer element(buf);
  if (!element.valid()) return fail(OTKDB_ERR_BAD_BUFFER);
  otkdb::WriteScope scope(*connection);
  if (!scope.begun()) return fail(scope.begin_error());
  char stored_bytes[otkdb::kBufferSize];
  otkdb::StoredElement stored{ElementBuffer(stored_bytes), 0};
  bool known = !adding && stored_copy(*connection, element.name(), stored_bytes, &stored.id);
  connection->cache().forget(element.name());
  int error = adding ? otkdb::insert_element(*connection, element)
                     : otkdb::replace_element(*connection, element, known ? &stored : nullptr);
  if (error != OTKDB_ERR_NONE) return fail(error);
  if (!otkdb::record_change(*connection, element.name(),
                            adding ? OTKDB_CHANGE_CREATED : OTKDB_CHANGE_CHANGED) ||
      !scope.commit())
    return fail(OTKDB_ERR_STORAGE);
  return 1;
}

}  // namespace

extern "C" {

const char *otkutil_get_database_dir(void) {
  // Static so that the returned pointer outlives the call; the next call overwrites the text. With
  // OTKHOME=/opt/otk it reads /opt/otk/db, while OTK_DATABASE_DIR is used as given.
  static std::string dir;
  if (const char *own = environment("OTK_DATABASE_DIR")) {
    dir = own;
  } else if (const char *home = environment("OTKHOME")) {
    dir = std::string(home) + "/db";
  } else {
    dir = otkdb::kDefaultDatabaseDir;
  }
  return dir.c_str();
}

int otkdb_open(void) {
  return Connection::open_current(otkutil_get_database_dir()) ? 1 : fail(OTKDB_ERR_STORAGE);
}

int otkdb_read(const char *name, otkdb_buffer buf) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (!name || !*name || !buf) return fail(OTKDB_ERR_BAD_ARGUMENT);
  otkdb::ReadScope scope(*connection);
  otkdb::ElementCache *cache = connection->revalidated_cache();
  if (cache && cache->copy_to(name, buf)) return 1;
  sqlite3_int64 id = 0;
  if (!otkdb::load_element(*connection, name, buf, &id)) return 0;
  // Only committed data is kept, so a batch that rolls back leaves no copy
  // of what it wrote.
  if (cache && connection->lock_depth() == 0) cache->keep(name, buf, ElementBuffer(buf).used(), id);
  return 1;
}

int otkdb_add(otkdb_buffer buf) { return store(buf, true); }

// Replaces the whole element: an entry the buffer lacks is removed from the database too.
int otkdb_update(otkdb_buffer buf) { return store(buf, false); }

int otkdb_delete(const char *name) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (!name || !*name) return fail(OTKDB_ERR_BAD_ARGUMENT);
  connection->cache().forget(name);
  otkdb::WriteScope scope(*connection);
  if (!scope.begun()) return fail(scope.begin_error());
  std::optional<sqlite3_int64> id = otkdb::find_element(*connection, name);
  if (!id) return 0;
  otkdb::StatementUse use(connection->statement(otkdb::Sql::DeleteElement));
  if (!otkdb::delete_entries(*connection, *id) || !use.bind(*id).run() ||
      !otkdb::record_change(*connection, name, OTKDB_CHANGE_DELETED) || !scope.commit())
    return fail(OTKDB_ERR_STORAGE);
  return 1;
}

}  // extern "C"
