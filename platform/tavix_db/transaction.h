// Transactions of single calls: a call made outside the lock is its own
// transaction; inside the lock it is part of the lock's transaction.
#pragma once

#include "connection.h"

namespace otkdb {

class WriteScope {
 public:
  explicit WriteScope(Connection &connection);
  WriteScope(const WriteScope &) = delete;
  WriteScope &operator=(const WriteScope &) = delete;
  ~WriteScope();

  bool begun() const { return begun_; }
  // The SQLite result of BEGIN (SQLITE_BUSY when another process holds the lock).
  int begin_result() const { return begin_result_; }
  bool commit();

 private:
  Connection &connection_;
  bool nested_;
  long long changes_before_;
  int begin_result_;
  bool begun_;
  bool finished_ = false;
};

// A consistent snapshot for a read made outside the lock.
class ReadScope {
 public:
  explicit ReadScope(Connection &connection);
  ReadScope(const ReadScope &) = delete;
  ReadScope &operator=(const ReadScope &) = delete;
  ~ReadScope();

 private:
  Connection &connection_;
  bool begun_;
};

}  // namespace otkdb
