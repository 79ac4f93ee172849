// The hold of a job on the per-user directory: another holder makes a job
// wait, and a job that cannot have it in time is told so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "directory_lock.h"
#include "discovery_scratch.h"

namespace {

TEST(DirectoryLock, WaitsForAnotherHolderWithinItsTime) {
  DiscoveryScratch scratch;
  const std::string directory = scratch.userDir();
  // Another process holds the directory for a moment.
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  const pid_t other = fork();
  if (other == 0) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    flock(fd, LOCK_EX);
    (void)!write(held[1], "x", 1);
    usleep(300000);
    _exit(0);
  }
  ASSERT_GT(other, 0);
  char byte;
  ASSERT_EQ(read(held[0], &byte, 1), 1);
  EXPECT_FALSE(DirectoryLock(directory, 0).held());
  {
    DirectoryLock waiting(directory, 5);
    EXPECT_TRUE(waiting.held());
    EXPECT_FALSE(DirectoryLock(directory, 0).held());
  }
  EXPECT_TRUE(DirectoryLock(directory, 0).held());
  waitpid(other, nullptr, 0);
  close(held[0]);
  close(held[1]);
}

TEST(DirectoryLock, MakesAMissingDirectory) {
  DiscoveryScratch scratch;
  const std::string directory = scratch.path("new/");
  EXPECT_TRUE(DirectoryLock(directory, 0).held());
  EXPECT_EQ(access(directory.c_str(), F_OK), 0);
}

}  // namespace
