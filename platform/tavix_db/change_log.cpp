// Reading the record of committed changes.
#include "connection.h"
#include "failure.h"
#include "otkdb_changes.h"
#include "transaction.h"

#include <cstring>
#include <string_view>

using otkdb::Connection;
using otkdb::Sql;
using otkdb::StatementUse;

namespace {

struct KindName {
  int kind;
  const char *name;
};

// The names are the texts read from the kind column of the changes table, so altering one leaves
// rows already written under the old text unrecognised.
constexpr KindName kKindNames[] = {
    {OTKDB_CHANGE_CREATED, "created"},
    {OTKDB_CHANGE_CHANGED, "changed"},
    {OTKDB_CHANGE_DELETED, "deleted"},
};

int kind_of(std::string_view name) {
  for (const KindName &entry : kKindNames)
    if (name == entry.name) return entry.kind;
  // A text outside the table gives 0; otkdb_next_change still delivers such a change, with that
  // kind.
  return 0;
}

}  // namespace

extern "C" {

const char *otkdb_change_kind_name(int kind) {
  for (const KindName &entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  return nullptr;
}

// An empty record gives 0 and a failure gives -1. The result can be passed to otkdb_next_change to
// see only what is committed later.
long otkdb_last_change(void) {
  Connection *connection = Connection::current();
  if (!connection) return otkdb::fail(OTKDB_ERR_NOT_OPEN, -1L);
  StatementUse use(connection->statement(Sql::LastChange));
  if (use.step() != SQLITE_ROW) return otkdb::fail(OTKDB_ERR_STORAGE, -1L);
  return static_cast<long>(use.integer(0));
}

// Finds the lowest sequence above `after`, so gaps do no harm: with rows 3 and 7, `after` 3 gives
// 7. Passing each returned sequence back in walks the record; at its end the call returns 0
// without setting an error.
int otkdb_next_change(long after, otkdb_change *change) {
  Connection *connection = Connection::current();
  if (!connection) return otkdb::fail(OTKDB_ERR_NOT_OPEN);
  if (!change) return otkdb::fail(OTKDB_ERR_BAD_ARGUMENT);
  StatementUse use(connection->statement(Sql::NextChange));
  use.bind(static_cast<long long>(after));
  int step = use.step();
  if (step == SQLITE_DONE) return 0;
  if (step != SQLITE_ROW) return otkdb::fail(OTKDB_ERR_STORAGE);
  std::string_view name = use.bytes(1);
  // A name must leave room for its null. The check comes before the first write, so a refused
  // change leaves the caller's structure untouched.
  if (name.size() >= sizeof(change->name)) return otkdb::fail(OTKDB_ERR_TOO_LARGE);
  change->sequence = static_cast<long>(use.integer(0));
  change->kind = kind_of(use.bytes(2));
  std::memcpy(change->name, name.data(), name.size());
  change->name[name.size()] = '\0';
  return 1;
}

}  // extern "C"
