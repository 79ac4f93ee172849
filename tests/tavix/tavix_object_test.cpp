/*
 * Checks against the process's real signal mask that blocking adds SIGINT and SIGTERM and hands
 * back the earlier mask, and that restoring it leaves a signal blocked beforehand still blocked.
 */
#include <csignal>
#include <gtest/gtest.h>
#include <tavix.h>

namespace {

bool blocked(int signal_number) {
  sigset_t mask;
  // With a null new set the call only reads the current mask, and SIG_BLOCK has no effect.
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signal_number) == 1;
}

TEST(TavixObject, BlockingSignalsRestoresTheMaskInForceBefore) {
  sigset_t user1;
  sigemptyset(&user1);
  sigaddset(&user1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &user1, nullptr);

  const sigset_t saved = TavixObject::blockSignals();
  EXPECT_TRUE(blocked(SIGINT));
  EXPECT_TRUE(blocked(SIGTERM));
  EXPECT_TRUE(blocked(SIGUSR1));
  EXPECT_EQ(sigismember(&saved, SIGUSR1), 1);
  EXPECT_EQ(sigismember(&saved, SIGINT), 0);

  TavixObject::unblockSignals(saved);
  EXPECT_FALSE(blocked(SIGINT));
  EXPECT_FALSE(blocked(SIGTERM));
  EXPECT_TRUE(blocked(SIGUSR1));
  sigprocmask(SIG_UNBLOCK, &user1, nullptr);
}

}  // namespace
