// Where the database lives, and its creation there.
#include "database_file.h"
#include "otkdb.h"
#include "otkdb_errors.h"
#include "otkdb_listeners.h"
#include "temporary_database.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

struct DirCase {
  const char *database_dir;  // null: unset
  const char *otkhome;
  const char *expected;
  friend void PrintTo(const DirCase &c, std::ostream *out) { *out << shown(c.database_dir) << "_" << shown(c.otkhome); }
  // Null and empty are separate cases here, so each gets its own word; the pair {"", "/opt/otk"}
  // prints as empty_/opt/otk.
  static const char *shown(const char *value) { return !value ? "unset" : *value ? value : "empty"; }
};

class DatabaseDirTest : public ::testing::TestWithParam<DirCase> {};

// A null value removes the variable, so nothing inherited from the environment or left by an
// earlier case can decide the result.
void set_or_unset(const char *name, const char *value) {
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST_P(DatabaseDirTest, FollowsTheEnvironment) {
  set_or_unset("OTK_DATABASE_DIR", GetParam().database_dir);
  set_or_unset("OTKHOME", GetParam().otkhome);
  EXPECT_STREQ(otkutil_get_database_dir(), GetParam().expected);
}

// A non-empty OTK_DATABASE_DIR is taken as it stands, without /db added. Otherwise OTKHOME gets
// /db appended, and an empty value counts as unset for both variables.
INSTANTIATE_TEST_SUITE_P(
    Environment, DatabaseDirTest,
    ::testing::Values(DirCase{"/tmp/own", "/opt/otk", "/tmp/own"},
                      DirCase{nullptr, "/opt/otk", "/opt/otk/db"},
                      DirCase{"", "/opt/otk", "/opt/otk/db"},
                      DirCase{nullptr, nullptr, "/var/opt/QRVNtool/otk/db"},
                      DirCase{nullptr, "", "/var/opt/QRVNtool/otk/db"}));

TEST(DatabaseOpenTest, CreatesMissingFoldersAndKeepsWhatIsThere) {
  TemporaryFolder folder;
  // Neither otkhome nor db exists yet, so the opening has two levels of folder to create.
  std::string dir = folder.path() + "/otkhome/db";
  setenv("OTK_DATABASE_DIR", dir.c_str(), 1);
  ASSERT_TRUE(otkdb_open());
  EXPECT_TRUE(std::filesystem::exists(dir + "/otk.db"));
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer("kept", "component.IPX_PC", buf));
  ASSERT_TRUE(otkdb_add(buf));
  // Opening again over an existing file must leave the stored element in place.
  ASSERT_TRUE(otkdb_open());
  EXPECT_TRUE(otkdb_read("kept", buf));
}

TEST(DatabaseOpenTest, FailsCleanlyWhereNoFolderCanBeMade) {
  TemporaryFolder folder;
  // A regular file stands where the parent folder would be, so creating file/db fails whatever the
  // user's permissions.
  std::string file = folder.path() + "/plain";
  FILE *f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  setenv("OTK_DATABASE_DIR", (file + "/db").c_str(), 1);
  EXPECT_FALSE(otkdb_open());
  otkdb_buffer buf;
  EXPECT_FALSE(otkdb_read("Home", buf));
  EXPECT_FALSE(otkdb_lock(0, 0));
}

// A database made before the messages to each listener were counted gets
// the count on its next opening, and keeps its listeners.
TEST(DatabaseOpenTest, ListenersOfAnOlderDatabaseGetTheirCountOfMessages) {
  TemporaryFolder folder;
  setenv("OTK_DATABASE_DIR", folder.path().c_str(), 1);
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(database_file(folder.path()).c_str(), &db), SQLITE_OK);
  // This listeners table has no column for the count. The cast matters because SQLite never treats
  // a text and a blob as equal, even with the same bytes.
  const char *older =
      "CREATE TABLE listeners (host BLOB NOT NULL, program INTEGER NOT NULL, version INTEGER NOT NULL,"
      " procedure INTEGER NOT NULL, pid INTEGER NOT NULL, PRIMARY KEY (host, program, version));"
      "INSERT INTO listeners VALUES (CAST('here' AS BLOB), 7, 1, 23, 1);";
  EXPECT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(otkdb_open());
  EXPECT_EQ(otkdb_count_listeners(), 1);
  // A listener carried over starts at 0, while program 8, which was never registered, gives -1 and
  // sets otk_error.
  EXPECT_EQ(otkdb_listener_told("here", 7, 1), 0);
  EXPECT_EQ(otkdb_listener_told("here", 8, 1), -1);
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_FOUND);
  otkdb_buffer buf;
  // The file held only the listeners table, so storing an element shows that opening also supplied
  // what elements need.
  ASSERT_TRUE(otkdb_init_buffer("kept", "component.IPX_PC", buf));
  EXPECT_TRUE(otkdb_add(buf));
}

}  // namespace
