// What the layout assistant's tests share: fresh database and home folders,
// fixtures loaded with otkdb_tool, a process holding the database lock.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "otkdb.h"

#include "piped_program.h"
#include "program_run.h"

namespace vmr_test {

inline const std::string kOtkdbTool = std::string(OTK_BINARY_DIR) + "/testing/otkdb_tool/otkdb_tool";
inline const std::string kOtkVmr = std::string(OTK_BINARY_DIR) + "/tools/otk_vmr/source/otk_vmr";
inline const std::string kViews = std::string(OTK_SOURCE_DIR) + "/testing/vmr_views/";
inline const std::string kFileSizeLimit = std::string(OTK_BINARY_DIR) + "/testing/file_size_limit/file_size_limit";

// A folder of its own, removed with what it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/otk_vmr_test.XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// OTK_DATABASE_DIR and HOME point at fresh folders for the object's life;
// the database holds what the fixture files name.
class TestEnvironment {
 public:
  TestEnvironment() {
    setenv("OTK_DATABASE_DIR", database_.path().c_str(), 1);
    setenv("HOME", home_.path().c_str(), 1);
  }
  // Loads fixture files (names under testing/vmr_views) into the database.
  bool load(const std::string &fixture) const {
    return program_run::run(kOtkdbTool, {"load", kViews + fixture}, home_.path()).status == 0;
  }
  std::string dump(const std::string &view = "") const {
    std::vector<std::string> args{"dump"};
    if (!view.empty()) args.push_back(view);
    return program_run::run(kOtkdbTool, args, home_.path()).output;
  }
  const std::string &home() const { return home_.path(); }
  const std::string &database() const { return database_.path(); }

 private:
  TemporaryFolder database_;
  TemporaryFolder home_;
};

// Another process holding the database's write lock while it lives.
class LockHolder {
 public:
  explicit LockHolder(const std::string &database) : sqlite_({"sqlite3", database + "/otk.db"}) {
    held_ = sqlite_.write_line("BEGIN IMMEDIATE;") && sqlite_.write_line("SELECT 'held';") &&
            sqlite_.read_line() == "held";
  }
  bool held() const { return held_; }

 private:
  otk_testing::PipedProgram sqlite_;
  bool held_ = false;
};

// The element's five position values in a view; empty when it has none there.
inline std::vector<int> stored_position(const char *name, const char *view) {
  otkdb_buffer buf;
  std::vector<int> position(5, 0);
  if (!otkdb_read(name, buf) ||
      !otkdb_get_view(buf, view, &position[0], &position[1], &position[2], &position[3], &position[4]))
    return {};
  return position;
}

// A text property of the element as stored, "(none)" without it.
inline std::string stored_text(const char *name, const char *property) {
  otkdb_buffer buf;
  if (!otkdb_read(name, buf)) return "(unreadable)";
  int type = OTKDB_TYPE_TEXT;
  otkdb_value value = otkdb_get_property(buf, property, &type);
  return type == OTKDB_TYPE_TEXT && value.value.text ? value.value.text : "(none)";
}

}  // namespace vmr_test
