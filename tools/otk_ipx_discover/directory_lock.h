// One job's exclusive hold on a directory: on the per-user database
// directory, two discovery processes of one user never rewrite its
// "dumpfile", address index and object maps at the same time; on the
// database's own directory, jobs of all users write the database one at a
// time.
#pragma once

#include <string>

#include "common/safe_file.h"

class DirectoryLock {
 public:
  // Waits up to `seconds` for the lock on `directory` (made when missing);
  // the lock goes with the object.
  DirectoryLock(const std::string &directory, int seconds);

  bool held() const { return held_; }

 private:
  otk::UniqueFd directory_;
  bool held_ = false;
};
