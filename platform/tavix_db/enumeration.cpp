// Element enumerations. A handle holds the names as they were when it was
// made, so the caller may read and write other elements while it walks them.
#include "connection.h"
#include "element_store.h"
#include "failure.h"
#include "otkdb.h"
#include "otkdb_limits.h"
#include "transaction.h"

#include <memory>
#include <string>
#include <vector>

using otkdb::Connection;
using otkdb::Sql;
using otkdb::StatementUse;

namespace {

struct Enumeration {
  std::vector<std::string> names;
  std::size_t next = 0;
};

// False with otk_error set when the name is no view or cannot be read.
bool is_view(Connection &connection, const char *name) {
  StatementUse use(connection.statement(Sql::FindElement));
  int found = otkdb::find_row(use, name);
  if (found != OTKDB_ERR_NONE) return otkdb::fail(found, false);
  return use.bytes(1).starts_with(otkdb::kViewTypePrefix) || otkdb::fail(OTKDB_ERR_NOT_FOUND, false);
}

// Inside a read transaction a view's elements are read as it is walked:
// one query per table then, rather than several for each element.
bool cache_in_read_transaction(Connection &connection, const char *view) {
  if (!view || connection.read_depth() == 0 || connection.lock_depth() > 0) return true;
  otkdb::ElementCache *cache = connection.revalidated_cache();
  return cache && otkdb::cache_view(connection, view, *cache);
}

}  // namespace

extern "C" {

// view: the view whose elements are wanted, or null for every element. The
// second argument is not used. Null when there is nothing to walk, with
// otk_error OTKDB_ERR_NONE for an empty view.
void *otkdb_enumerate_elements(const char *view, int) {
  Connection *connection = Connection::current();
  if (!connection) return otkdb::fail<void *>(OTKDB_ERR_NOT_OPEN);
  otkdb::ReadScope scope(*connection);
  if (view && !is_view(*connection, view)) return nullptr;
  auto enumeration = std::make_unique<Enumeration>();
  StatementUse use(connection->statement(view ? Sql::ViewMembers : Sql::AllElements));
  if (view) use.bind(view);
  int step;
  while ((step = use.step()) == SQLITE_ROW) enumeration->names.emplace_back(use.bytes(0));
  if (step != SQLITE_DONE || !cache_in_read_transaction(*connection, view))
    return otkdb::fail<void *>(OTKDB_ERR_STORAGE);
  // An empty view is no failure: otk_error tells it from one.
  if (enumeration->names.empty()) return otkdb::fail<void *>(OTKDB_ERR_NONE);
  return enumeration.release();
}

const char *otkdb_get_next_element(void *handle) {
  auto *enumeration = static_cast<Enumeration *>(handle);
  if (!enumeration || enumeration->next == enumeration->names.size()) return nullptr;
  return enumeration->names[enumeration->next++].c_str();
}

void otkdb_free_enumeration_handle(void *handle) { delete static_cast<Enumeration *>(handle); }

}  // extern "C"
