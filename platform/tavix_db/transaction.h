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
  // Why it did not begin: OTKDB_ERR_LOCKED, _READING or _STORAGE.
  int begin_error() const { return begin_error_; }
  bool commit();

 private:
  int nested_error() const;
  int begin();
  void end_as_failed();
  void refuse();

  Connection &connection_;
  bool nested_;
  long long changes_before_;
  int begin_error_;
  bool begun_;
  bool finished_ = false;
};

// A consistent snapshot for a read made outside the lock and outside a
// read transaction.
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
