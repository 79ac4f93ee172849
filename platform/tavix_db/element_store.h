// Moving a whole element between a buffer and the database's tables.
#pragma once

#include "connection.h"
#include "element_buffer.h"

#include <optional>

namespace otkdb {

// Binds name to a use of FindElement and steps it onto the element's row
// (id, type, red, green, blue): OTKDB_ERR_NONE, OTKDB_ERR_NOT_FOUND, or
// OTKDB_ERR_STORAGE when the database could not be read.
int find_row(StatementUse &use, const char *name);

// The row id of the named element; otherwise otk_error says whether it is
// not stored or could not be read.
std::optional<sqlite3_int64> find_element(Connection &connection, const char *name);

// Fills buf with the stored element, and *id with its row id; false when
// it is not stored or does not fit (otk_error says which).
bool load_element(Connection &connection, const char *name, char *buf, sqlite3_int64 *id);

// Keeps a copy of every element of the view in the cache, read in one query
// per table; false when the database could not be read. Only for committed
// data, read in one snapshot.
bool cache_view(Connection &connection, const char *view, ElementCache &cache);

// Stores the element as a new one; OTKDB_ERR_NONE, or the error
// (OTKDB_ERR_EXISTS when the name is taken).
int insert_element(Connection &connection, const ElementBuffer &element);

// The element of a name exactly as the database holds it now, and its row id.
struct StoredElement {
  ElementBuffer element;
  sqlite3_int64 id;
};

// Stores the element over the one of its name, which keeps its place in
// the order of addition; OTKDB_ERR_NONE or the error. Given what is stored,
// only what differs from it is written.
int replace_element(Connection &connection, const ElementBuffer &element, const StoredElement *stored);

// Takes away the rows of an element's entries (not its own row).
bool delete_entries(Connection &connection, sqlite3_int64 id);

// Adds the record of a change (OTKDB_CHANGE_...) to the change log; it
// commits or rolls back with the change itself.
bool record_change(Connection &connection, const char *name, int kind);

}  // namespace otkdb
