#include "element_store.h"

#include "failure.h"
#include "otkdb_changes.h"
#include "otkdb_limits.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace otkdb {
namespace {

// The kinds of entry kept in tables of their own, and the statement that
// takes an element's rows of each away.
struct EntryTable {
  EntryKind kind;
  Sql delete_rows;
};
constexpr EntryTable kEntryTables[] = {{EntryKind::Property, Sql::DeleteProperties},
                                       {EntryKind::Agent, Sql::DeleteAgents},
                                       {EntryKind::Position, Sql::DeletePositions},
                                       {EntryKind::Connection, Sql::DeleteConnections}};

void bind_colour(StatementUse &use, const ElementBuffer &element) {
  std::optional<Colour> colour = element.colour();
  if (colour) {
    // Both branches fill three parameters, so that what is bound next, such as the id in
    // update_row, lands on the same position with or without a colour.
    use.bind(colour->red).bind(colour->green).bind(colour->blue);
  } else {
    use.bind_null().bind_null().bind_null();
  }
}

void bind_type(StatementUse &use, const ElementBuffer &element) {
  const char *type = element.type();
  if (type) {
    use.bind(type);
  } else {
    use.bind_null();
  }
}

bool store_entry(Connection &connection, sqlite3_int64 id, long long place, const Entry &entry) {
  switch (entry.kind) {
    case EntryKind::Property: {
      StatementUse use(connection.statement(Sql::InsertProperty));
      return use.bind(id).bind(place).bind(entry.key()).bind(entry.after_key()).run();
    }
    case EntryKind::Agent: {
      StatementUse use(connection.statement(Sql::InsertAgent));
      use.bind(id).bind(place).bind(entry.key());
      // An SQL NULL stands for no proxy, which keeps it apart from an empty proxy text when the
      // row is loaded again.
      if (ElementBuffer::agent_has_proxy(entry)) {
        use.bind(ElementBuffer::agent_proxy(entry));
      } else {
        use.bind_null();
      }
      return use.run();
    }
    case EntryKind::Position: {
      Position p = ElementBuffer::decode_position(entry);
      StatementUse use(connection.statement(Sql::InsertPosition));
      return use.bind(id).bind(place).bind(entry.key()).bind(p.x).bind(p.y).bind(p.z).bind(p.x1)
          .bind(p.y1).run();
    }
    case EntryKind::Connection: {
      StatementUse use(connection.statement(Sql::InsertConnection));
      return use.bind(id).bind(place).bind(entry.key()).run();
    }
    default:
      return true;  // name, type and colour live in the element's own row
  }
}

// Reads the rows of one entry table into the element; false when they do
// not fit or the table cannot be read.
template <typename Put>
bool load_entries(Connection &connection, Sql sql, sqlite3_int64 id, Put put) {
  StatementUse use(connection.statement(sql));
  use.bind(id);
  int step;
  // An element without rows of this kind ends at SQLITE_DONE at once and counts as loaded; a put
  // that returns false means the entry does not fit.
  while ((step = use.step()) == SQLITE_ROW) {
    if (!put(use)) return fail(OTKDB_ERR_TOO_LARGE, false);
  }
  return step == SQLITE_DONE || fail(OTKDB_ERR_STORAGE, false);
}

std::string text_of(const StatementUse &use, int column) { return std::string(use.bytes(column)); }

}  // namespace

int find_row(StatementUse &use, const char *name) {
  int step = use.bind(name).step();
  if (step == SQLITE_ROW) return OTKDB_ERR_NONE;
  return step == SQLITE_DONE ? OTKDB_ERR_NOT_FOUND : OTKDB_ERR_STORAGE;
}

std::optional<sqlite3_int64> find_element(Connection &connection, const char *name) {
  StatementUse use(connection.statement(Sql::FindElement));
  int found = find_row(use, name);
  if (found != OTKDB_ERR_NONE) return fail(found, std::optional<sqlite3_int64>());
  return use.integer(0);
}

namespace {

// How a row goes into a buffer: an element's own row (its type, red, green,
// blue from column `first` on), and the rows of each entry table (the
// entry's columns from `first` on).
bool start_element(ElementBuffer &element, const char *name, const StatementUse &row, int first) {
  std::string type = text_of(row, first);
  if (!element.reset(name, row.is_null(first) ? nullptr : type.c_str())) return false;
  return row.is_null(first + 1) ||
         element.put_colour({static_cast<int>(row.integer(first + 1)), static_cast<int>(row.integer(first + 2)),
                             static_cast<int>(row.integer(first + 3))});
}

bool put_property_row(ElementBuffer &element, const StatementUse &row, int first) {
  return element.put_property(text_of(row, first).c_str(), text_of(row, first + 1).c_str());
}

bool put_agent_row(ElementBuffer &element, const StatementUse &row, int first) {
  std::string proxy = text_of(row, first + 1);
  return element.put_agent(text_of(row, first).c_str(), row.is_null(first + 1) ? nullptr : proxy.c_str());
}

bool put_position_row(ElementBuffer &element, const StatementUse &row, int first) {
  Position p{static_cast<int>(row.integer(first + 1)), static_cast<int>(row.integer(first + 2)),
             static_cast<int>(row.integer(first + 3)), static_cast<int>(row.integer(first + 4)),
             static_cast<int>(row.integer(first + 5))};
  return element.put_position(text_of(row, first).c_str(), p);
}

bool put_connection_row(ElementBuffer &element, const StatementUse &row, int first) {
  return element.put_connection(text_of(row, first).c_str());
}

using PutRow = bool (*)(ElementBuffer &, const StatementUse &, int);

// Each entry table in the order a buffer holds them: the statement reading
// one element's rows, the one reading the rows of a view's elements (the
// element's id first), and how a row goes in.
struct EntryReads {
  Sql of_element;
  Sql of_view;
  PutRow put;
};
constexpr EntryReads kEntryReads[] = {{Sql::SelectProperties, Sql::ViewProperties, put_property_row},
                                      {Sql::SelectAgents, Sql::ViewAgents, put_agent_row},
                                      {Sql::SelectPositions, Sql::ViewPositions, put_position_row},
                                      {Sql::SelectConnections, Sql::ViewConnections, put_connection_row}};

// One entry table's rows for a view's elements, walked beside the elements.
class ViewEntries {
 public:
  ViewEntries(Connection &connection, const EntryReads &reads, const char *view)
      : use_(connection.statement(reads.of_view)), put_(reads.put) {
    step_ = use_.bind(view).step();
  }
  // Puts the rows of element id into it while it fits, clearing fits when
  // one does not; false when the table could not be read.
  bool put_rows_of(sqlite3_int64 id, ElementBuffer &element, bool *fits) {
    for (; step_ == SQLITE_ROW && use_.integer(0) <= id; step_ = use_.step())
      if (use_.integer(0) == id && *fits && !put_(element, use_, 1)) *fits = false;
    return step_ == SQLITE_ROW || step_ == SQLITE_DONE;
  }

 private:
  StatementUse use_;
  PutRow put_;
  int step_;
};

}  // namespace

bool load_element(Connection &connection, const char *name, char *buf, sqlite3_int64 *id_out) {
  // Built aside first: a failed read leaves the caller's buffer as it was.
  char scratch[kBufferSize];
  ElementBuffer element(scratch);
  sqlite3_int64 id;
  {
    StatementUse use(connection.statement(Sql::FindElement));
    int found = find_row(use, name);
    if (found != OTKDB_ERR_NONE) return fail(found, false);
    id = use.integer(0);
    if (!start_element(element, name, use, 1)) return fail(OTKDB_ERR_TOO_LARGE, false);
  }
  for (const EntryReads &reads : kEntryReads) {
    if (!load_entries(connection, reads.of_element, id,
                      [&](const StatementUse &row) { return reads.put(element, row, 0); }))
      return false;
  }
  std::memcpy(buf, scratch, element.used());
  *id_out = id;
  return true;
}

bool cache_view(Connection &connection, const char *view, ElementCache &cache) {
  StatementUse heads(connection.statement(Sql::ViewElements));
  heads.bind(view);
  ViewEntries properties(connection, kEntryReads[0], view), agents(connection, kEntryReads[1], view),
      positions(connection, kEntryReads[2], view), connections(connection, kEntryReads[3], view);
  ViewEntries *tables[] = {&properties, &agents, &positions, &connections};
  char scratch[kBufferSize];
  ElementBuffer element(scratch);
  int step;
  while ((step = heads.step()) == SQLITE_ROW) {
    sqlite3_int64 id = heads.integer(0);
    std::string name = text_of(heads, 1);
    bool fits = start_element(element, name.c_str(), heads, 2);
    for (ViewEntries *table : tables)
      if (!table->put_rows_of(id, element, &fits)) return false;
    // One that does not fit is left to a read of its own, which reports it.
    if (fits) cache.keep(name.c_str(), scratch, element.used(), id);
  }
  return step == SQLITE_DONE;
}

namespace {

// Stores the element's entries of one kind, each at its place in the buffer.
bool store_entries(Connection &connection, sqlite3_int64 id, const ElementBuffer &element, EntryKind kind) {
  long long place = 0;
  for (const Entry &entry : element.all_entries()) {
    if (entry.kind == kind && !store_entry(connection, id, place, entry)) return false;
    ++place;
  }
  return true;
}

bool delete_rows(Connection &connection, Sql sql, sqlite3_int64 id) {
  StatementUse use(connection.statement(sql));
  return use.bind(id).run();
}

// True when both hold the same entries of the kind in the same order: the
// rows of its table read back the same, whatever places they were stored at.
bool same_entries(const ElementBuffer &one, const ElementBuffer &other, EntryKind kind) {
  std::vector<Entry> ours = one.entries(kind), theirs = other.entries(kind);
  return std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(), [](const Entry &a, const Entry &b) {
    return std::string_view(a.payload, a.payload_size) == std::string_view(b.payload, b.payload_size);
  });
}

}  // namespace

int insert_element(Connection &connection, const ElementBuffer &element) {
  StatementUse use(connection.statement(Sql::InsertElement));
  use.bind(element.name());
  bind_type(use, element);
  bind_colour(use, element);
  int step = use.step();
  if (step == SQLITE_CONSTRAINT) return OTKDB_ERR_EXISTS;
  if (step != SQLITE_DONE) return OTKDB_ERR_STORAGE;
  sqlite3_int64 id = connection.last_insert_id();
  for (const EntryTable &table : kEntryTables)
    if (!store_entries(connection, id, element, table.kind)) return OTKDB_ERR_STORAGE;
  return OTKDB_ERR_NONE;
}

namespace {

// True when both hold the same type and colour.
bool same_row(const ElementBuffer &one, const ElementBuffer &other) {
  const char *type = one.type(), *other_type = other.type();
  if (!type != !other_type || (type && std::strcmp(type, other_type) != 0)) return false;
  std::optional<Colour> colour = one.colour(), other_colour = other.colour();
  if (!colour != !other_colour) return false;
  return !colour || (colour->red == other_colour->red && colour->green == other_colour->green &&
                     colour->blue == other_colour->blue);
}

// True when the element's row, as FindElement gives it, already holds the
// buffer's type and colour.
bool row_matches(const StatementUse &row, const ElementBuffer &element) {
  const char *type = element.type();
  // Differs when just one side has a type: a NULL column against "router" gives true != false, a
  // mismatch. The colour test below works the same way.
  if (row.is_null(1) != !type) return false;
  if (type && row.bytes(1) != std::string_view(type)) return false;
  std::optional<Colour> colour = element.colour();
  if (row.is_null(2) != !colour) return false;
  return !colour || (row.integer(2) == colour->red && row.integer(3) == colour->green &&
                     row.integer(4) == colour->blue);
}

bool update_row(Connection &connection, sqlite3_int64 id, const ElementBuffer &element) {
  StatementUse use(connection.statement(Sql::UpdateElement));
  bind_type(use, element);
  bind_colour(use, element);
  return use.bind(id).run();
}

}  // namespace

int replace_element(Connection &connection, const ElementBuffer &element, const StoredElement *stored) {
  sqlite3_int64 id;
  bool row_current;
  if (stored) {
    id = stored->id;
    row_current = same_row(stored->element, element);
  } else {
    StatementUse use(connection.statement(Sql::FindElement));
    int found = find_row(use, element.name());
    if (found != OTKDB_ERR_NONE) return found;
    id = use.integer(0);
    row_current = row_matches(use, element);
  }
  // Most updates move an element or change its properties: its own row is
  // written only when its type or colour changes.
  if (!row_current && !update_row(connection, id, element)) return OTKDB_ERR_STORAGE;
  // Likewise only the tables whose entries differ from the stored ones.
  for (const EntryTable &table : kEntryTables) {
    if (stored && same_entries(stored->element, element, table.kind)) continue;
    if (!delete_rows(connection, table.delete_rows, id) || !store_entries(connection, id, element, table.kind))
      return OTKDB_ERR_STORAGE;
  }
  return OTKDB_ERR_NONE;
}

bool delete_entries(Connection &connection, sqlite3_int64 id) {
  for (const EntryTable &table : kEntryTables)
    if (!delete_rows(connection, table.delete_rows, id)) return false;
  return true;
}

bool record_change(Connection &connection, const char *name, int kind) {
  StatementUse use(connection.statement(Sql::InsertChange));
  if (!use.bind(name).bind(otkdb_change_kind_name(kind)).run()) return false;
  // The last insert is the change row just written, so its id is the sequence number; another
  // insert in between would give the wrong one.
  connection.note_change(connection.last_insert_id());
  return true;
}

}  // namespace otkdb
