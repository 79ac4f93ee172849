// A database whose files are removed, or moved away and replaced by a fresh
// database, while a process has it open: the process's next transaction
// goes to the file at the path, and a batch begun on the old file is
// neither written nor reported as done.
#include "child_process.h"
#include "database_file.h"
#include "otkdb.h"
#include "otkdb_errors.h"
#include "temporary_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kPatience = 60000;  // ms in which the child must answer
constexpr const char *kSuffixes[] = {"", "-wal", "-shm"};

bool add(const char *name) {
  otkdb_buffer buf;
  return otkdb_init_buffer(name, "component.IPX_PC", buf) && otkdb_add(buf);
}

// The element names of the database file at the path, read apart from the
// library; "missing" when there is no file.
std::string names_at_path(const std::string &dir) {
  if (!std::filesystem::exists(database_file(dir))) return "missing";
  sqlite3 *db = nullptr;
  std::string names;
  if (sqlite3_open_v2(database_file(dir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt *rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM elements ORDER BY id", -1, &rows, nullptr) == SQLITE_OK)
      while (sqlite3_step(rows) == SQLITE_ROW) names += std::string(reinterpret_cast<const char *>(sqlite3_column_text(rows, 0))) + " ";
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return names;
}

void remove_files(const std::string &dir) {
  for (const char *suffix : kSuffixes) std::filesystem::remove(database_file(dir) + suffix);
}

// Moves the files aside and lets another process make a fresh database at
// the path, with one element of its own.
void replace_files(const std::string &dir) {
  std::filesystem::create_directory(dir + "/old");
  for (const char *suffix : kSuffixes) {
    std::string file = database_file(dir) + suffix;
    std::error_code ignored;
    std::filesystem::rename(file, dir + "/old/otk.db" + std::string(suffix), ignored);
  }
  ChildProcess maker([](int, int out) {
    bool made = otkdb_open() && add("fresh");
    ChildProcess::answer(out, made ? 'M' : 'E');
  });
  ASSERT_EQ(maker.receive(kPatience), 'M');
}

struct FileCase {
  const char *what;
  void (*disturb)(const std::string &dir);
  bool in_lock;  // disturbed while this process holds the lock with a write in it
  const char *after;  // the names at the path once "late" was written
  friend void PrintTo(const FileCase &c, std::ostream *out) { *out << c.what; }
};

class FileAtPathTest : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(database_.open()); }
  TemporaryDatabase database_;
};

TEST_P(FileAtPathTest, WritesGoToTheFileAtThePath) {
  const FileCase &c = GetParam();
  ASSERT_TRUE(add("early"));
  if (c.in_lock) {
    ASSERT_TRUE(otkdb_lock(1, 0));
    ASSERT_TRUE(add("batch"));
    c.disturb(database_.dir());
    EXPECT_FALSE(add("in batch")) << "a write went to a file no longer at the path";
    EXPECT_EQ(otk_error, OTKDB_ERR_STORAGE);
    EXPECT_FALSE(otkdb_unlock()) << "a batch on a file no longer at the path was reported committed";
    EXPECT_EQ(otk_error, OTKDB_ERR_STORAGE);
  } else {
    c.disturb(database_.dir());
  }
  EXPECT_TRUE(add("late"));
  EXPECT_EQ(names_at_path(database_.dir()), c.after);
  otkdb_buffer buf;
  EXPECT_TRUE(otkdb_read("late", buf));
  EXPECT_FALSE(otkdb_read("early", buf)) << "a read came from a file no longer at the path";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileAtPathTest,
    ::testing::Values(FileCase{"removed between two writes", remove_files, false, "Home late "},
                      FileCase{"replaced between two writes", replace_files, false, "Home fresh late "},
                      FileCase{"removed inside the lock", remove_files, true, "Home late "},
                      FileCase{"replaced inside the lock", replace_files, true, "Home fresh late "}));

}  // namespace
