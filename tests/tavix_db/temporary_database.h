// A database of a test's own, in a fresh folder that goes with it.
#pragma once

#include "otkdb.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/otkdb_test_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path_); }
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// Points OTK_DATABASE_DIR at a fresh folder; open() opens the database there.
class TemporaryDatabase {
 public:
  TemporaryDatabase() { setenv("OTK_DATABASE_DIR", folder_.path().c_str(), 1); }
  bool open() const { return otkdb_open() != 0; }
  const std::string &dir() const { return folder_.path(); }

 private:
  TemporaryFolder folder_;
};
