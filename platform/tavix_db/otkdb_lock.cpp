// The write lock: counted within the process, a real write transaction
// across processes. Everything done under it commits at the outermost unlock.
// The read transaction: counted too, a snapshot that holds no lock.
#include "connection.h"
#include "failure.h"
#include "fault_injection.h"
#include "otkdb.h"
#include "transaction.h"

using otkdb::Connection;
using otkdb::fail;
using otkdb::LockWait;
using otkdb::Sql;

namespace otkdb {

WriteScope::WriteScope(Connection &connection)
    : connection_(connection),
      nested_(connection.lock_depth() > 0),
      changes_before_(connection.total_changes()),
      begin_error_(nested_ ? nested_error() : begin()),
      begun_(begin_error_ == OTKDB_ERR_NONE) {
  if (begun_ && (!connection_.file_at_path() || injected_write_failure())) end_as_failed();
  if (begun_ && injected_write_refusal()) refuse();
  if (begun_ && !nested_) connection_.forget_uncommitted_changes();
}

// A write to a file no longer at the database's path, or the test hook's
// failure: like a write that failed half-way, it ends the transaction, the
// lock's batch included.
void WriteScope::end_as_failed() {
  connection_.execute(Sql::Rollback);
  begin_error_ = OTKDB_ERR_STORAGE;
  begun_ = false;
}

// The test hook's refusal: nothing was written, so a batch in the lock
// stays as it was.
void WriteScope::refuse() {
  if (!nested_) connection_.execute(Sql::Rollback);
  begin_error_ = OTKDB_ERR_STORAGE;
  begun_ = false;
}

// A batch whose transaction a storage failure ended takes no more calls.
int WriteScope::nested_error() const {
  return connection_.in_autocommit() ? OTKDB_ERR_STORAGE : OTKDB_ERR_NONE;
}

// A read transaction's snapshot is not for writing: the write would have to
// wait for, or fail against, whatever another process committed since.
int WriteScope::begin() {
  if (connection_.read_depth() > 0) return OTKDB_ERR_READING;
  int result = connection_.execute(Sql::Begin);
  if (result == SQLITE_BUSY) return OTKDB_ERR_LOCKED;
  return result == SQLITE_OK ? OTKDB_ERR_NONE : OTKDB_ERR_STORAGE;
}

bool WriteScope::commit() {
  if (nested_) return finished_ = true;
  if (injected_commit_failure()) return false;
  finished_ = connection_.address_committing_changes() && connection_.execute(Sql::Commit) == SQLITE_OK;
  if (finished_) connection_.publish_committed_changes();
  return finished_;
}

// A call refused before it wrote anything leaves a batch as it was; one that
// failed half-way (a storage failure) takes the whole batch with it, which
// the outermost unlock then reports, rather than leave half an element.
WriteScope::~WriteScope() {
  if (!begun_ || finished_) return;
  if (nested_ && connection_.total_changes() == changes_before_) return;
  connection_.execute(Sql::Rollback);
}

ReadScope::ReadScope(Connection &connection)
    : connection_(connection),
      begun_(connection.lock_depth() == 0 && connection.read_depth() == 0 &&
             connection.execute(Sql::BeginRead) == SQLITE_OK) {}

ReadScope::~ReadScope() {
  if (begun_) connection_.execute(Sql::Commit);
}

}  // namespace otkdb

namespace {

// A deferred transaction takes its snapshot at its first read: reading the
// data version takes it now, and checks the cache against it.
bool begin_snapshot(Connection &connection) {
  connection.forget_cache_check();
  if (connection.execute(Sql::BeginRead) != SQLITE_OK) return false;
  if (connection.revalidated_cache()) return true;
  connection.execute(Sql::Rollback);
  return false;
}

}  // namespace

extern "C" {

// wait: 0 gives up at once when another process holds the lock; otherwise
// the call waits for it, without limit when bounded is 0, else for a few
// seconds. A lock already held by this process just counts one more level.
int otkdb_lock(int wait, int bounded) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (connection->lock_depth() > 0) {
    connection->set_lock_depth(connection->lock_depth() + 1);
    return 1;
  }
  if (connection->read_depth() > 0) return fail(OTKDB_ERR_READING);
  connection->forget_cache_check();
  connection->set_lock_wait(!wait ? LockWait::Never : bounded ? LockWait::Bounded : LockWait::Forever);
  int result = connection->execute(Sql::Begin);
  connection->set_lock_wait(LockWait::Forever);
  if (result == SQLITE_BUSY) return fail(OTKDB_ERR_LOCKED);
  if (result != SQLITE_OK) return fail(OTKDB_ERR_STORAGE);
  connection->forget_uncommitted_changes();
  connection->set_lock_depth(1);
  return 1;
}

int otkdb_unlock(void) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (connection->lock_depth() == 0) return fail(OTKDB_ERR_NOT_LOCKED);
  connection->set_lock_depth(connection->lock_depth() - 1);
  if (connection->lock_depth() > 0) return 1;
  connection->forget_cache_check();
  // A storage failure inside the batch may have ended its transaction.
  if (connection->in_autocommit()) return fail(OTKDB_ERR_STORAGE);
  if (connection->file_at_path() && !otkdb::injected_commit_failure() &&
      connection->address_committing_changes() &&
      connection->execute(Sql::Commit) == SQLITE_OK) {
    connection->publish_committed_changes();
    return 1;
  }
  connection->execute(Sql::Rollback);
  return fail(OTKDB_ERR_STORAGE);
}

int otkdb_begin_read(void) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (connection->read_depth() == 0) {
    bool own = connection->lock_depth() == 0;
    if (own && !begin_snapshot(*connection)) return fail(OTKDB_ERR_STORAGE);
    connection->set_read_began_transaction(own);
  }
  connection->set_read_depth(connection->read_depth() + 1);
  return 1;
}

// Ending the transaction of a read commits nothing: it only lets go of the
// snapshot.
int otkdb_end_read(void) {
  Connection *connection = Connection::current();
  if (!connection) return fail(OTKDB_ERR_NOT_OPEN);
  if (connection->read_depth() == 0) return fail(OTKDB_ERR_NOT_READING);
  connection->set_read_depth(connection->read_depth() - 1);
  if (connection->read_depth() > 0 || !connection->read_began_transaction()) return 1;
  connection->set_read_began_transaction(false);
  connection->forget_cache_check();
  return connection->execute(Sql::Commit) == SQLITE_OK ? 1 : fail(OTKDB_ERR_STORAGE);
}

}  // extern "C"
