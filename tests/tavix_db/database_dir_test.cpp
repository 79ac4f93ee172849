// Where the database lives, and its creation there.
#include "otkdb.h"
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
  // Null and empty are separate inputs here, so they get separate words in the printed case.
  static const char *shown(const char *value) { return !value ? "unset" : *value ? value : "empty"; }
};

class DatabaseDirTest : public ::testing::TestWithParam<DirCase> {};

// Null removes the variable, while an empty text sets it to nothing. The 1 makes setenv replace a
// value left by an earlier case.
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

// A non-empty OTK_DATABASE_DIR is used as it stands, otherwise "/db" is appended to OTKHOME, and
// without either the fixed path applies. Empty counts as unset in both variables.
INSTANTIATE_TEST_SUITE_P(
    Environment, DatabaseDirTest,
    ::testing::Values(DirCase{"/tmp/own", "/opt/otk", "/tmp/own"},
                      DirCase{nullptr, "/opt/otk", "/opt/otk/db"},
                      DirCase{"", "/opt/otk", "/opt/otk/db"},
                      DirCase{nullptr, nullptr, "/var/opt/QRVNtool/otk/db"},
                      DirCase{nullptr, "", "/var/opt/QRVNtool/otk/db"}));

TEST(DatabaseOpenTest, CreatesMissingFoldersAndKeepsWhatIsThere) {
  TemporaryFolder folder;
  std::string dir = folder.path() + "/otkhome/db";
  setenv("OTK_DATABASE_DIR", dir.c_str(), 1);
  ASSERT_TRUE(otkdb_open());
  EXPECT_TRUE(std::filesystem::exists(dir + "/otk.db"));
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer("kept", "component.IPX_PC", buf));
  ASSERT_TRUE(otkdb_add(buf));
  // Opening again where a database exists must not create it anew, or the element just added would
  // be lost.
  ASSERT_TRUE(otkdb_open());
  EXPECT_TRUE(otkdb_read("kept", buf));
}

TEST(DatabaseOpenTest, FailsCleanlyWhereNoFolderCanBeMade) {
  TemporaryFolder folder;
  // A regular file stands where a parent folder is needed, so creating "db" below it fails
  // whatever rights the user has.
  std::string file = folder.path() + "/plain";
  FILE *f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  setenv("OTK_DATABASE_DIR", (file + "/db").c_str(), 1);
  EXPECT_FALSE(otkdb_open());
  otkdb_buffer buf;
  // After a failed open, reads and locks must report failure too.
  EXPECT_FALSE(otkdb_read("Home", buf));
  EXPECT_FALSE(otkdb_lock(0, 0));
}

}  // namespace
