// A fresh management database folder per test: OTK_DATABASE_DIR points at a
// new temporary folder, OTK_NAME names the user, and the per-user folder
// "db.<user>/" exists. Everything goes when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class DiscoveryScratch {
 public:
  DiscoveryScratch() {
    char pattern[] = "/tmp/otk_disc2_XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("OTK_DATABASE_DIR", root_.c_str(), 1);
    setenv("OTK_NAME", "tester", 1);
    std::filesystem::create_directories(userDir());
  }
  ~DiscoveryScratch() { std::filesystem::remove_all(root_); }
  DiscoveryScratch(const DiscoveryScratch &) = delete;
  DiscoveryScratch &operator=(const DiscoveryScratch &) = delete;

  std::string userDir() const { return root_ + "/db.tester/"; }
  std::string path(const std::string &name) const { return userDir() + name; }

  static std::vector<unsigned char> bytesOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string root_;
};
