// A test hook that makes one chosen write or commit fail as a storage
// failure does, so that tests can walk a program through every point at
// which the database may refuse it. Unset, it costs one getenv per write.
//
//   OTK_DB_FAIL_WRITE=N   the N-th element write (add, update or delete) of
//                         the process fails with OTKDB_ERR_STORAGE; inside
//                         the lock it takes the lock's batch with it, as a
//                         write that fails half-way does.
//   OTK_DB_REFUSE_WRITE=N the N-th element write is refused with
//                         OTKDB_ERR_STORAGE before it changes anything, as
//                         a read-only file refuses it; a batch in the lock
//                         goes on.
//   OTK_DB_FAIL_COMMIT=N  the N-th commit (a write's own or the outermost
//                         unlock's) fails with OTKDB_ERR_STORAGE and keeps
//                         nothing of its transaction.
//   OTK_DB_FAULT_REPORT=P each fault that fires appends "write N",
//                         "refusal N" or "commit N" to the file P: a run that leaves no
//                         line did not reach its N-th write or commit.
//
// Counting starts again whenever the variable's value changes.
#pragma once

namespace otkdb {

bool injected_write_failure();
bool injected_write_refusal();
bool injected_commit_failure();

}  // namespace otkdb
