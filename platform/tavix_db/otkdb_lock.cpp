// The write lock: counted within the process, a real write transaction
// across processes. Everything done under it commits at the outermost unlock.
#include "connection.h"
#include "failure.h"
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
      changes_before_(connection.total_changes()) {
  // A batch whose transaction a storage failure ended takes no more calls.
  bool batch_lost = nested_ && connection_.in_autocommit();
  begin_result_ = batch_lost ? SQLITE_ABORT : nested_ ? SQLITE_OK : connection_.execute(Sql::Begin);
  begun_ = begin_result_ == SQLITE_OK;
  if (begun_ && !nested_) connection_.forget_uncommitted_changes();
}

bool WriteScope::commit() {
  if (nested_) return finished_ = true;
  finished_ = connection_.execute(Sql::Commit) == SQLITE_OK;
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
      begun_(connection.lock_depth() == 0 && connection.execute(Sql::BeginRead) == SQLITE_OK) {}

ReadScope::~ReadScope() {
  if (begun_) connection_.execute(Sql::Commit);
}

}  // namespace otkdb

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
  // A storage failure inside the batch may have ended its transaction.
  if (connection->in_autocommit()) return fail(OTKDB_ERR_STORAGE);
  if (connection->execute(Sql::Commit) == SQLITE_OK) {
    connection->publish_committed_changes();
    return 1;
  }
  connection->execute(Sql::Rollback);
  return fail(OTKDB_ERR_STORAGE);
}

}  // extern "C"
