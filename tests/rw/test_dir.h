// A scratch directory per test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rwtest {

class TestDir {
 public:
  TestDir() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/otk_rw_XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~TestDir() { std::filesystem::remove_all(dir_); }
  // A copy would remove the same directory a second time.
  TestDir(const TestDir &) = delete;
  TestDir &operator=(const TestDir &) = delete;
  std::string path(const std::string &name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

}  // namespace rwtest
