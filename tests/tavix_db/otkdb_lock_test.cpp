// The write lock across processes, its nesting inside one, a writer killed
// in the middle of a locked batch, and a child forked while its parent
// holds the lock.
#include "child_process.h"
#include "database_file.h"
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otkdb_errors.h"
#include "temporary_database.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kQuiet = 300;      // ms in which a waiting process must not get through
constexpr int kBriefQuiet = 30;  // the same, for a case repeated many times
constexpr int kPatience = 20000;  // ms in which an answer must come

bool add(const char *name, const char *ip = "127.0.21.1") {
  otkdb_buffer buf;
  return otkdb_init_buffer(name, "component.IPX_PC", buf) &&
         otkdb_set_property(buf, "IP_Address", ip) && otkdb_add(buf);
}

bool stored(const std::string &name) {
  otkdb_buffer buf;
  return otkdb_read(name.c_str(), buf);
}

// Holds the lock with one element added under it until told 'U'; then
// unlocks and answers 'D'.
void hold_lock(int in, int out) {
  if (!otkdb_open() || !otkdb_lock(1, 0) || !add("batch")) return ChildProcess::answer(out, 'E');
  ChildProcess::answer(out, 'L');
  if (ChildProcess::next(in) != 'U') return;
  ChildProcess::answer(out, otkdb_unlock() ? 'D' : 'E');
  ChildProcess::next(in);
}

struct WaitCase {
  const char *what;
  int (*call)();
  friend void PrintTo(const WaitCase &c, std::ostream *out) { *out << c.what; }
};

class LockWaitTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  TemporaryDatabase database_;
};

// What a second process asks while the first holds the lock comes through
// only once the first unlocks.
TEST_P(LockWaitTest, SecondProcessWaitsForTheHolder) {
  ChildProcess holder(hold_lock);
  ASSERT_EQ(holder.receive(kPatience), 'L');
  int (*call)() = GetParam().call;
  ChildProcess waiter([call](int, int out) {
    ChildProcess::answer(out, otkdb_open() ? 'O' : 'E');
    ChildProcess::answer(out, call() ? 'G' : 'F');
  });
  ASSERT_EQ(waiter.receive(kPatience), 'O');
  EXPECT_EQ(waiter.receive(kQuiet), 0) << GetParam().what << " did not wait";
  holder.send('U');
  ASSERT_EQ(holder.receive(kPatience), 'D');
  EXPECT_EQ(waiter.receive(kPatience), 'G') << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, LockWaitTest,
    ::testing::Values(WaitCase{"lock (1, 0)", [] { return otkdb_lock(1, 0); }},
                      WaitCase{"lock (1, 1)", [] { return otkdb_lock(1, 1); }},
                      WaitCase{"add without lock", [] { return static_cast<int>(add("other")); }},
                      WaitCase{"delete without lock", [] { return otkdb_delete("Home"); }}));

TEST(LockTest, TryLockIsRefusedAtOnceAndTheBatchIsUnseenUntilCommitted) {
  TemporaryDatabase database;
  ChildProcess holder(hold_lock);
  ASSERT_EQ(holder.receive(kPatience), 'L');
  ASSERT_TRUE(database.open());
  EXPECT_FALSE(otkdb_lock(0, 0));
  EXPECT_EQ(otk_error, OTKDB_ERR_LOCKED);
  EXPECT_FALSE(stored("batch"));
  EXPECT_TRUE(stored("Home"));  // reading never waits for the writer
  holder.send('U');
  ASSERT_EQ(holder.receive(kPatience), 'D');
  EXPECT_TRUE(stored("batch"));
  ASSERT_TRUE(otkdb_lock(0, 0));
  EXPECT_TRUE(otkdb_unlock());
}

// The bounded form gives up, so an interactive caller is not held for ever.
TEST(LockTest, BoundedWaitGivesUpWhileTheHolderKeepsTheLock) {
  TemporaryDatabase database;
  ChildProcess holder(hold_lock);
  ASSERT_EQ(holder.receive(kPatience), 'L');
  ASSERT_TRUE(database.open());
  EXPECT_FALSE(otkdb_lock(1, 1));
  EXPECT_EQ(otk_error, OTKDB_ERR_LOCKED);
  EXPECT_FALSE(otkdb_unlock());
  holder.send('U');
  ASSERT_EQ(holder.receive(kPatience), 'D');
  EXPECT_TRUE(otkdb_lock(1, 1));
  EXPECT_TRUE(otkdb_unlock());
}

// An inner lock neither waits on nor ends the outer hold: another process
// is refused until the outermost unlock, and sees the work only then.
TEST(LockTest, NestedLockInOneProcess) {
  TemporaryDatabase database;
  ChildProcess other([](int in, int out) {
    ChildProcess::answer(out, otkdb_open() ? 'O' : 'E');
    while (ChildProcess::next(in) == 'T') {
      bool got = otkdb_lock(0, 0);
      bool seen = stored("inner");
      if (got) otkdb_unlock();
      ChildProcess::answer(out, got ? (seen ? 'S' : 'G') : 'R');
    }
  });
  ASSERT_EQ(other.receive(kPatience), 'O');
  ASSERT_TRUE(database.open());
  ASSERT_TRUE(otkdb_lock(1, 0));
  ASSERT_TRUE(otkdb_lock(0, 0));
  ASSERT_TRUE(add("inner"));
  ASSERT_TRUE(otkdb_unlock());
  other.send('T');
  EXPECT_EQ(other.receive(kPatience), 'R');
  EXPECT_TRUE(stored("inner"));
  ASSERT_TRUE(otkdb_unlock());
  other.send('T');
  EXPECT_EQ(other.receive(kPatience), 'S');
  EXPECT_FALSE(otkdb_unlock());
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_LOCKED);
  other.send('Q');
}

TEST(LockTest, WriterKilledInALockedBatchLosesOnlyTheBatch) {
  TemporaryDatabase database;
  ChildProcess writer([](int, int out) {
    if (!otkdb_open() || !add("before") || !otkdb_lock(1, 0)) return ChildProcess::answer(out, 'E');
    otkdb_buffer buf;
    bool batch = add("batch1") && add("batch2") && otkdb_read("before", buf) &&
                 otkdb_set_property(buf, "IP_Address", "127.0.21.99") && otkdb_update(buf) &&
                 otkdb_delete("Home");
    ChildProcess::answer(out, batch ? 'L' : 'E');
    pause();
  });
  ASSERT_EQ(writer.receive(kPatience), 'L');
  writer.kill_now();

  ASSERT_TRUE(database.open());
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_read("before", buf));
  EXPECT_STREQ(otkdb_get_property(buf, "IP_Address", nullptr).value.text, "127.0.21.1");
  EXPECT_TRUE(stored("Home"));
  EXPECT_FALSE(stored("batch1"));
  EXPECT_FALSE(stored("batch2"));
  otkdb_change change;
  ASSERT_TRUE(otkdb_next_change(0, &change));
  EXPECT_STREQ(change.name, "before");
  EXPECT_FALSE(otkdb_next_change(change.sequence, &change));
  // No lock is left behind.
  ASSERT_TRUE(otkdb_lock(0, 0));
  EXPECT_TRUE(add("after"));
  EXPECT_TRUE(otkdb_unlock());
  EXPECT_TRUE(stored("after"));
}

// A child forked while its parent holds the lock, both writing: the child's
// connection is its own, so it holds no lock, waits for the parent's, and
// neither side's batch disturbs the other's. A batch larger than the page
// cache has written part of itself to the log before the fork.
struct ForkCase {
  const char *what;
  int rounds;
  int elements_before_fork;
  friend void PrintTo(const ForkCase &c, std::ostream *out) { *out << c.what; }
};

class ForkTest : public ::testing::TestWithParam<ForkCase> {
 protected:
  TemporaryDatabase database_;
};

constexpr std::size_t kLargeValue = 6000;  // bytes of a property that makes an element large

std::string element_name(const char *side, int round, int element) {
  return std::string(side) + std::to_string(round) + "." + std::to_string(element);
}

bool add_large(const std::string &name, std::size_t bytes = kLargeValue) {
  otkdb_buffer buf;
  std::string value(bytes, 'v');
  return otkdb_init_buffer(name.c_str(), "component.IPX_PC", buf) &&
         otkdb_set_property(buf, "Note", value.c_str()) && otkdb_add(buf);
}

TEST_P(ForkTest, ChildOfTheLockHolderWaitsForItWithItsOwnConnection) {
  const ForkCase &c = GetParam();
  ASSERT_TRUE(database_.open());
  for (int round = 0; round < c.rounds; ++round) {
    ASSERT_TRUE(otkdb_lock(1, 0));
    for (int element = 0; element < c.elements_before_fork; ++element)
      ASSERT_TRUE(add_large(element_name("parent", round, element)));
    ChildProcess child([round](int, int out) {
      bool refused = !otkdb_lock(0, 0) && otk_error == OTKDB_ERR_LOCKED;
      bool none_held = !otkdb_unlock() && otk_error == OTKDB_ERR_NOT_LOCKED;
      ChildProcess::answer(out, refused && none_held ? 'R' : 'E');
      bool batch = otkdb_lock(1, 1) && add(element_name("child", round, 0).c_str()) &&
                   add(element_name("child", round, 1).c_str());
      ChildProcess::answer(out, batch && otkdb_unlock() ? 'C' : 'E');
    });
    ASSERT_EQ(child.receive(kPatience), 'R') << "round " << round;
    ASSERT_TRUE(add(element_name("parent", round, c.elements_before_fork).c_str()));
    EXPECT_EQ(child.receive(round == 0 ? kQuiet : kBriefQuiet), 0) << "round " << round;
    ASSERT_TRUE(otkdb_unlock());
    ASSERT_EQ(child.receive(kPatience), 'C') << "round " << round;
  }
  for (int round = 0; round < c.rounds; ++round) {
    for (int element = 0; element <= c.elements_before_fork; ++element)
      EXPECT_TRUE(stored(element_name("parent", round, element).c_str())) << round << "." << element;
    EXPECT_TRUE(stored(element_name("child", round, 0).c_str())) << round;
    EXPECT_TRUE(stored(element_name("child", round, 1).c_str())) << round;
  }
  EXPECT_EQ(integrity_of(database_.dir()), "ok");
}

INSTANTIATE_TEST_SUITE_P(Batches, ForkTest,
                         ::testing::Values(ForkCase{"small batches", 30, 1},
                                           ForkCase{"batches larger than the page cache", 3, 600}));

// A child forked in the middle of a batch that has spilled into the log,
// and that ends with exit(): nothing the child runs on its way out may
// touch the batch its parent goes on to commit.
struct ExitingChildCase {
  const char *what;
  // Runs in the child forked in `round`; its exit status.
  int (*body)(int round);
  friend void PrintTo(const ExitingChildCase &c, std::ostream *out) { *out << c.what; }
};

constexpr int kSpillingBatch = 3000;     // elements beyond the page cache
constexpr std::size_t kElementBytes = 1000;
constexpr int kExitingChildRounds = 3;

class ExitingChildTest : public ::testing::TestWithParam<ExitingChildCase> {
 protected:
  TemporaryDatabase database_;
};

TEST_P(ExitingChildTest, ParentCommitsItsWholeBatch) {
  ASSERT_TRUE(database_.open());
  for (int round = 0; round < kExitingChildRounds; ++round) {
    ASSERT_TRUE(otkdb_lock(1, 0));
    for (int element = 0; element < kSpillingBatch; ++element)
      ASSERT_TRUE(add_large(element_name("batch", round, element), kElementBytes));
    int (*body)(int) = GetParam().body;
    ChildProcess child([body, round](int, int) { std::exit(body(round)); });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exit_status(), 0) << "round " << round;
    ASSERT_TRUE(otkdb_unlock()) << "round " << round << ": error " << otk_error;
    ASSERT_EQ(integrity_of(database_.dir()), "ok") << "round " << round;
  }
  for (int round = 0; round < kExitingChildRounds; ++round)
    for (int element = 0; element < kSpillingBatch; ++element)
      ASSERT_TRUE(stored(element_name("batch", round, element))) << round << "." << element;
}

INSTANTIATE_TEST_SUITE_P(
    Children, ExitingChildTest,
    ::testing::Values(ExitingChildCase{"never calls the library", [](int) { return 0; }},
                      // Its own connection sees what was committed, not the
                      // batch that was open when it was forked, and holds no lock.
                      ExitingChildCase{"reads and asks for the lock",
                                       [](int round) {
                                         bool own = stored("Home") && !stored(element_name("batch", round, 0)) &&
                                                    !otkdb_lock(0, 0) && otk_error == OTKDB_ERR_LOCKED;
                                         return own ? 0 : 1;
                                       }}));

}  // namespace
