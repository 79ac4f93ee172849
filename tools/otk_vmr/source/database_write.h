// The database's write lock as the layout assistant takes it: waiting a few
// seconds for another writer, and reporting a lock or a write it did not get.
#pragma once

// What became of one element's write.
enum class ElementWrite {
  Stored,
  // Another process deleted the element, or took it out of the view, since
  // the view was read: it is left so, and that is no failure.
  Skipped,
  Refused,
};

// Takes the lock, or reports on standard error and in a notice over owner
// (a toolkit frame, 0 for none) that it could not be had.
bool lock_database(unsigned long owner);

// The writes of many elements under one lock, committed together: each
// element's write is counted in, and the end reports a write or a commit
// that was not kept, like a refused lock.
class DatabaseWrite {
 public:
  explicit DatabaseWrite(unsigned long owner) : owner_(owner), locked_(lock_database(owner)) {}
  ~DatabaseWrite();
  DatabaseWrite(const DatabaseWrite &) = delete;
  DatabaseWrite &operator=(const DatabaseWrite &) = delete;

  bool locked() const { return locked_; }
  // Counted right after the element's write, so that a refusal keeps its own code.
  void count(ElementWrite outcome);
  // Commits. True when every write made is stored.
  bool end();

 private:
  unsigned long owner_;
  bool locked_;
  bool refused_ = false;
  // The library's code for the first refused write.
  int refusal_ = 0;
};
