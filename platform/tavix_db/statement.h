// Prepared SQLite statements: every value goes in as a bound parameter.
#pragma once

#include <sqlite3.h>

#include <string_view>

namespace otkdb {

// Owns one prepared statement; finalizes it when it goes.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3 *db, const char *sql);
  Statement(Statement &&other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement &operator=(Statement &&other) noexcept;
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  ~Statement();

  bool prepared() const { return stmt_ != nullptr; }
  sqlite3_stmt *get() const { return stmt_; }

 private:
  sqlite3_stmt *stmt_ = nullptr;
};

// One use of a prepared statement: binds in order, steps, and resets the
// statement and its bindings when it goes, so it is ready for the next use.
class StatementUse {
 public:
  explicit StatementUse(const Statement &statement) : stmt_(statement.get()) {}
  StatementUse(const StatementUse &) = delete;
  StatementUse &operator=(const StatementUse &) = delete;
  ~StatementUse();

  // Texts go in as blobs: names of any byte content come back exactly.
  // The bytes are not copied: they must stay until the use ends.
  StatementUse &bind(std::string_view bytes);
  StatementUse &bind(long long value);
  StatementUse &bind_null();

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  // Steps a statement that yields no row; true on SQLITE_DONE.
  bool run();

  std::string_view bytes(int column) const;
  long long integer(int column) const;
  bool is_null(int column) const;

 private:
  sqlite3_stmt *stmt_;
  int next_ = 1;
  bool bound_ = true;
};

}  // namespace otkdb
