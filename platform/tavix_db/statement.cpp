/*
 * Wraps the SQLite calls for preparing, binding, stepping and reading columns. A Statement lives
 * long and is lent to one StatementUse at a time, which binds its parameters from left to right,
 * steps and then reads the row. A failed bind is remembered and surfaces at step(), so callers can
 * chain binds and check once.
 */
#include "statement.h"

namespace otkdb {

Statement::Statement(sqlite3 *db, const char *sql) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
    stmt_ = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept {
  if (this != &other) {
    // Finalizing a null statement does nothing, so an empty target needs no test.
    sqlite3_finalize(stmt_);
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

StatementUse::~StatementUse() {
  // The reset ends a query left part-way through its rows, and clearing the bindings drops
  // pointers into the caller's memory.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

StatementUse &StatementUse::bind(std::string_view bytes) {
  // A zero-length blob would bind as NULL with a null pointer.
  static const char empty = 0;
  const char *data = bytes.empty() ? &empty : bytes.data();
  // After one failure the && skips all later binds, and step() then answers SQLITE_MISUSE without
  // running the statement.
  bound_ = bound_ && sqlite3_bind_blob(stmt_, next_++, data, static_cast<int>(bytes.size()),
                                       SQLITE_STATIC) == SQLITE_OK;
  return *this;
}

StatementUse &StatementUse::bind(long long value) {
  bound_ = bound_ && sqlite3_bind_int64(stmt_, next_++, value) == SQLITE_OK;
  return *this;
}

StatementUse &StatementUse::bind_null() {
  bound_ = bound_ && sqlite3_bind_null(stmt_, next_++) == SQLITE_OK;
  return *this;
}

int StatementUse::step() { return bound_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

bool StatementUse::run() { return step() == SQLITE_DONE; }

std::string_view StatementUse::bytes(int column) const {
  const void *data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  // SQLite gives a null pointer for NULL and for an empty blob alike; is_null tells them apart.
  // The view holds only until the next step or reset.
  if (!data) return {};
  return std::string_view(static_cast<const char *>(data), static_cast<std::size_t>(size));
}

long long StatementUse::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

bool StatementUse::is_null(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace otkdb
