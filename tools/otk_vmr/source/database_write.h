// The database's write lock as the layout assistant takes it: waiting a few
// seconds for another writer, and reporting a lock or a write it did not get.
#pragma once

// Takes the lock, or reports on standard error and in a notice over owner
// (a toolkit frame, 0 for none) that it could not be had.
bool lock_database(unsigned long owner);

// Ends what was done under lock_database. True when all of it is kept: the
// writes succeeded and so did the commit; otherwise the failure is reported
// like a refused lock and the caller treats the write as not done.
bool end_database_write(unsigned long owner, bool writes_succeeded);
