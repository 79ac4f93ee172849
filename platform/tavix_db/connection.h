// The process's one connection to the management database, with its
// prepared statements and the state of the write lock.
#pragma once

#include "element_cache.h"
#include "statement.h"

#include <sqlite3.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace otkdb {

// Every statement the library runs; the texts are in connection.cpp.
enum class Sql {
  Begin,
  BeginRead,
  Commit,
  Rollback,
  FindElement,
  InsertElement,
  UpdateElement,
  DeleteElement,
  InsertProperty,
  SelectProperties,
  DeleteProperties,
  InsertAgent,
  SelectAgents,
  DeleteAgents,
  InsertPosition,
  SelectPositions,
  DeletePositions,
  InsertConnection,
  SelectConnections,
  DeleteConnections,
  InsertChange,
  AllElements,
  ViewMembers,
  ViewElements,
  ViewProperties,
  ViewAgents,
  ViewPositions,
  ViewConnections,
  NextChange,
  LastChange,
  DataVersion,
  InsertListener,
  DeleteListener,
  AllListeners,
  CountListeners,
  NumberMessages,
  ListenerTold,
  Count  // not a statement: the number of them
};

// How long a statement waits for another process's write lock.
enum class LockWait { Never, Bounded, Forever };

// How many forks lie between this process and the one that first used the
// library: what was opened at another count belongs to a parent process.
unsigned long fork_generation();

// A connection belongs to the process that opened it. At fork the child
// puts the inherited one aside, inert: no destructor or exit of the child
// reaches it. The child's first call to the library hands it off (see
// hand_off_inherited) and opens its own.
class Connection {
 public:
  // The open connection, or null before a successful otkdb_open.
  static Connection *current();
  // Opens (creating when missing) the database in dir as the current one.
  // Called again with the same dir, or while the lock or a read
  // transaction is held, it keeps the connection it has.
  static bool open_current(const std::string &dir);

  // The child-side fork handler.
  static void set_aside_in_child();

  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  const Statement &statement(Sql sql) const { return statements_[static_cast<int>(sql)]; }
  // Runs a statement that yields no row; the SQLite result code.
  int execute(Sql sql);
  sqlite3_int64 last_insert_id() const { return sqlite3_last_insert_rowid(db_); }
  // True when no transaction is open (a failed statement may end one).
  bool in_autocommit() const { return sqlite3_get_autocommit(db_) != 0; }
  // Rows written through this connection so far.
  long long total_changes() const { return sqlite3_total_changes64(db_); }

  // The copies of elements read before; revalidated_cache() first checks
  // them against the database as the current transaction sees it.
  ElementCache *revalidated_cache();
  // Called as the lock's or a read's transaction begins or ends.
  void forget_cache_check() { cache_checked_in_transaction_ = false; }
  ElementCache &cache() { return cache_; }

  const std::string &dir() const { return dir_; }
  // False once the file at the database's path is not the one this
  // connection has open: removed, moved away or replaced.
  bool file_at_path() const;

  // The changes the open write transaction recorded, by sequence number:
  // forgotten when a write transaction begins, sent to the listeners once
  // it has committed.
  void forget_uncommitted_changes() { first_change_ = last_change_ = 0; }
  void note_change(sqlite3_int64 sequence);
  // Just before the commit, inside its transaction: numbers the messages
  // each listener is to get; false when that could not be written.
  bool address_committing_changes();
  void publish_committed_changes();

  int lock_depth() const { return lock_depth_; }
  void set_lock_depth(int depth) { lock_depth_ = depth; }
  // Levels of otkdb_begin_read open, and whether the outermost one began
  // the transaction (it did not inside the write lock).
  int read_depth() const { return read_depth_; }
  void set_read_depth(int depth) { read_depth_ = depth; }
  bool read_began_transaction() const { return read_began_transaction_; }
  void set_read_began_transaction(bool began) { read_began_transaction_ = began; }
  void set_lock_wait(LockWait wait) { lock_wait_ = wait; }

 private:
  Connection(sqlite3 *db, std::string dir);
  bool prepare();
  static int on_busy(void *self, int attempts);
  static int on_commit(void *self);
  // Closes the connection inherited from the parent process at the child's
  // first call, or keeps it inert when closing could touch what the parent
  // shares; the directory it was open on, or empty when there is none.
  static std::string hand_off_inherited();
  bool detach_from_parent();
  // Opens the database in dir; null when it cannot be opened.
  static std::unique_ptr<Connection> open_at(const std::string &dir);
  // Outside any transaction, opens afresh a database whose file is no
  // longer the one at its path.
  static void follow_file_at_path(std::unique_ptr<Connection> &connection);
  bool note_file_identity();

  sqlite3 *db_;
  std::string dir_;
  // Inherited connections set aside in this process, most recent first.
  Connection *next_set_aside_ = nullptr;
  bool hand_off_due_ = false;
  dev_t file_device_ = 0;  // the open file's identity, as at its opening
  ino_t file_inode_ = 0;
  std::array<Statement, static_cast<int>(Sql::Count)> statements_;
  ElementCache cache_;
  sqlite3_int64 first_change_ = 0;
  sqlite3_int64 last_change_ = 0;
  int lock_depth_ = 0;
  int read_depth_ = 0;
  bool read_began_transaction_ = false;
  bool cache_checked_in_transaction_ = false;
  LockWait lock_wait_ = LockWait::Forever;
  std::chrono::steady_clock::time_point wait_started_;
};

}  // namespace otkdb
