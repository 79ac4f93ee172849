/*
 * Checks how files with predictable names are opened: a new one is private to its owner, a stale
 * plain one is replaced, and links and directories are refused. Each test works in a fresh folder
 * that is removed afterwards.
 */
#include "common/safe_file.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into its argument, so this must be a writable array.
    char pattern[] = "/tmp/otk_safe_file_XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char *name) const { return dir_ + "/" + name; }
  static std::string contents(const std::string &file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

TEST_F(SafeFileTest, CreatesNewFileWithPrivateMode) {
  otk::UniqueFd fd = otk::create_predictable_file(path("log"));
  ASSERT_TRUE(fd.valid());
  struct stat st;
  ASSERT_EQ(fstat(fd.get(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SafeFileTest, ReplacesStaleFileOfOurOwn) {
  // The old text is longer than the new: writing over it without emptying the file would leave
  // "new text".
  std::ofstream(path("log")) << "old text";
  FILE *stream = otk::open_predictable_stream(path("log"));
  ASSERT_NE(stream, nullptr);
  std::fputs("new", stream);
  std::fclose(stream);
  EXPECT_EQ(contents(path("log")), "new");
}

TEST_F(SafeFileTest, RefusesSymlinkAndLeavesItsTargetAlone) {
  std::ofstream(path("target")) << "precious";
  ASSERT_EQ(symlink(path("target").c_str(), path("log").c_str()), 0);
  EXPECT_FALSE(otk::create_predictable_file(path("log")).valid());
  EXPECT_EQ(contents(path("target")), "precious");
}

TEST_F(SafeFileTest, RefusesHardLinkedFileAndDirectory) {
  std::ofstream(path("target")) << "precious";
  // A hard link looks like a plain file, unlike a symlink, so it needs its own case. The target's
  // text shows that refusing did not empty it.
  ASSERT_EQ(link(path("target").c_str(), path("log").c_str()), 0);
  EXPECT_FALSE(otk::create_predictable_file(path("log")).valid());
  EXPECT_EQ(contents(path("target")), "precious");
  ASSERT_EQ(mkdir(path("sub").c_str(), 0700), 0);
  EXPECT_FALSE(otk::create_predictable_file(path("sub")).valid());
}

}  // namespace
