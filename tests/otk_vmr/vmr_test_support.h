// What the layout assistant's tests share: fresh database and home folders,
// fixtures loaded with otkdb_tool, a process holding the database lock.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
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

// Another process that makes a change under the database's write lock and
// commits it only when told: a program started meanwhile reads the database
// as it was before the change, and waits for the lock when it writes.
class HeldChange {
 public:
  // change runs in the other process, under its lock.
  explicit HeldChange(const std::function<bool()> &change) {
    int ready[2], go[2];
    if (pipe(ready) != 0) return;
    if (pipe(go) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      char made = otkdb_open() && otkdb_lock(1, 1) && change() ? 'y' : 'n';
      char command = 0;
      // Its end with no command ends the process, and the change with it.
      if (write(ready[1], &made, 1) != 1 || read(go[0], &command, 1) != 1) _exit(1);
      char committed = command == 'c' && otkdb_unlock() ? 'y' : 'n';
      _exit(write(ready[1], &committed, 1) == 1 ? 0 : 1);
    }
    close(ready[1]);
    close(go[0]);
    from_ = ready[0];
    to_ = go[1];
    char made = 0;
    held_ = pid_ > 0 && read(from_, &made, 1) == 1 && made == 'y';
  }
  ~HeldChange() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  HeldChange(const HeldChange &) = delete;
  HeldChange &operator=(const HeldChange &) = delete;

  bool held() const { return held_; }
  // True once the change is committed.
  bool commit() {
    char command = 'c', committed = 0;
    return held_ && write(to_, &command, 1) == 1 && read(from_, &committed, 1) == 1 && committed == 'y';
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  bool held_ = false;
};

// Stores "full" at (700, 50) in view with the group text "Full". Filled, its
// record is so full that no group trailer fits; else it has room to spare.
inline bool store_full_element(const char *view, bool filled) {
  if (!otkdb_open()) return false;
  for (std::size_t padding = filled ? sizeof(otkdb_buffer) : 1; padding > 0; --padding) {
    otkdb_buffer buf;
    if (!otkdb_init_buffer("full", "component.IPX_Router", buf) || !otkdb_add_to_view(buf, view, 700, 50, 0, 0, 0))
      return false;
    if (otkdb_set_property(buf, "Padding", std::string(padding, 'x').c_str()) &&
        otkdb_set_property(buf, "_groupId_Layout", "Full"))
      return otkdb_add(buf) != 0;
  }
  return false;
}

// Another process's change, for HeldChange.
inline bool take_out_of_view(const char *name, const char *view) {
  otkdb_buffer buf;
  return otkdb_read(name, buf) && otkdb_delete_from_view(buf, view) && otkdb_update(buf);
}

// Waits until the layout assistant's process pid has read its view and lays
// it out: its model file, written before each layout, is there (one left by
// an earlier process of that id is older than started). False when ended
// says first that there is no more to wait for.
inline bool wait_for_layout(pid_t pid, std::time_t started, const std::function<bool()> &ended) {
  const std::string model = "/tmp/otk_vmr.mdl." + std::to_string(pid);
  for (;;) {
    struct stat file;
    if (stat(model.c_str(), &file) == 0 && file.st_mtime + 1 >= started) return true;
    if (ended()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// True once the child process pid has ended; it is left to be waited for.
inline bool child_ended(pid_t pid) {
  siginfo_t ended{};
  return waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid;
}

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
