// Storage failures as users meet them: a disk that fills up (a file-size
// limit, in a child process) during a locked batch or at its commit, and a
// database file whose tables are corrupt. A write the database did not keep
// is never reported as done, and a read that failed is never "not found".
#include "child_process.h"
#include "database_file.h"
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otkdb_errors.h"
#include "otkdb_listeners.h"
#include "temporary_database.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

namespace {

constexpr int kPatience = 60000;              // ms in which the child must answer
constexpr rlim_t kRoomInBatch = 256 * 1024;   // bytes a file may grow to in the batch case
constexpr rlim_t kRoomAtCommit = 4096;        // too little for any commit's log
constexpr int kElementsMax = 3000;            // far more than the page cache holds
constexpr std::size_t kLargeValue = 6000;
constexpr unsigned long kListenerProgram = 0x2f0f0f0f;

// A full disk for this process: writes beyond the limit fail with EFBIG
// rather than raising SIGXFSZ. Lifted again by room().
void limit_file_size(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

void room() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

bool add(const std::string &name, std::size_t value_size = 1) {
  otkdb_buffer buf;
  std::string value(value_size, 'v');
  return otkdb_init_buffer(name.c_str(), "component.IPX_PC", buf) &&
         otkdb_set_property(buf, "Note", value.c_str()) && otkdb_add(buf);
}

bool stored(const std::string &name) {
  otkdb_buffer buf;
  return otkdb_read(name.c_str(), buf);
}

bool storage_failure(int result) { return result == 0 && otk_error == OTKDB_ERR_STORAGE; }

std::string batch_name(int i) { return "batch" + std::to_string(i); }

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(database_.open()); }
  TemporaryDatabase database_;
};

std::string note_of(const char *name) {
  otkdb_buffer buf;
  if (!otkdb_read(name, buf)) return "(unreadable)";
  const char *note = otkdb_get_property(buf, "Note", nullptr).value.text;
  return note ? note : "(none)";
}

// The disk fills while the batch spills to the log: SQLite ends the lock's
// transaction itself. Nothing written after that inside the lock is kept,
// not even alone, and the outermost unlock reports the loss. Reads made
// meanwhile no longer see a snapshot: they show what another process
// commits, never a copy kept from before.
TEST_F(FullDiskTest, BatchEndedBySqliteRefusesEveryLaterWriteAndItsUnlockFails) {
  ChildProcess child([](int in, int out) {
    if (!otkdb_open() || !add("shared") || note_of("shared") != "v") return ChildProcess::answer(out, 'E');
    limit_file_size(kRoomInBatch);
    // Read once in the batch too: the copy kept from before then counts as
    // checked for the batch's transaction.
    if (!otkdb_lock(1, 0) || note_of("shared") != "v") return ChildProcess::answer(out, 'E');
    int added = 0;
    while (added < kElementsMax && add(batch_name(added), kLargeValue)) ++added;
    ChildProcess::answer(out, added > 0 && added < kElementsMax && otk_error == OTKDB_ERR_STORAGE ? 'F' : 'E');
    if (ChildProcess::next(in) != 'C') return;
    ChildProcess::answer(out, note_of("shared") == "changed elsewhere" ? 'S' : 'E');
    otkdb_buffer buf;
    bool refused = storage_failure(add("after loss")) && storage_failure(otkdb_delete("Home")) &&
                   otkdb_init_buffer("Home", "view.root", buf) &&
                   otkdb_set_property(buf, "Note", "changed") && storage_failure(otkdb_update(buf)) &&
                   !otkdb_add_listener("127.0.0.1", kListenerProgram, 1, 1);
    ChildProcess::answer(out, refused ? 'R' : 'E');
    ChildProcess::answer(out, storage_failure(otkdb_unlock()) ? 'U' : 'E');
    room();
    bool usable = otkdb_lock(0, 0) && add("after room") && otkdb_unlock();
    ChildProcess::answer(out, usable ? 'K' : 'E');
  });
  EXPECT_EQ(child.receive(kPatience), 'F') << "the full disk did not fail an add in the batch";
  otkdb_buffer shared;
  ASSERT_TRUE(otkdb_read("shared", shared) && otkdb_set_property(shared, "Note", "changed elsewhere") &&
              otkdb_update(shared));
  child.send('C');
  EXPECT_EQ(child.receive(kPatience), 'S') << "a read after the loss showed a copy from before";
  EXPECT_EQ(child.receive(kPatience), 'R') << "a write after the loss was not refused";
  EXPECT_EQ(child.receive(kPatience), 'U') << "the unlock did not report the lost batch";
  EXPECT_EQ(child.receive(kPatience), 'K') << "the database was not usable once there was room";

  EXPECT_FALSE(stored(batch_name(0)));
  EXPECT_FALSE(stored("after loss"));
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_read("Home", buf));
  EXPECT_EQ(otkdb_get_property(buf, "Note", nullptr).value.text, nullptr);
  EXPECT_EQ(otkdb_count_listeners(), 0);
  EXPECT_TRUE(stored("after room"));
  EXPECT_EQ(integrity_of(database_.dir()), "ok");
}

// The commit itself cannot be written: the call that commits fails and
// nothing of its work is kept, with or without the lock.
struct CommitCase {
  const char *what;
  bool locked;
  friend void PrintTo(const CommitCase &c, std::ostream *out) { *out << c.what; }
};

class FullDiskAtCommitTest : public FullDiskTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(FullDiskAtCommitTest, CommitThatCannotBeWrittenFailsAndKeepsNothing) {
  bool locked = GetParam().locked;
  ChildProcess child([locked](int, int out) {
    if (!otkdb_open() || (locked && !otkdb_lock(1, 0))) return ChildProcess::answer(out, 'E');
    if (locked && !(add("first") && add("second"))) return ChildProcess::answer(out, 'E');
    limit_file_size(kRoomAtCommit);
    bool failed = locked ? storage_failure(otkdb_unlock()) : storage_failure(add("single"));
    ChildProcess::answer(out, failed ? 'F' : 'E');
    room();
    bool usable = otkdb_lock(0, 0) && add("after room") && otkdb_unlock();
    ChildProcess::answer(out, usable ? 'K' : 'E');
  });
  EXPECT_EQ(child.receive(kPatience), 'F') << "the failed commit was reported as done";
  EXPECT_EQ(child.receive(kPatience), 'K') << "the lock was not free once there was room";
  for (const char *name : {"first", "second", "single"}) EXPECT_FALSE(stored(name)) << name;
  EXPECT_TRUE(stored("after room"));
  otkdb_change change;
  ASSERT_TRUE(otkdb_next_change(0, &change));
  EXPECT_STREQ(change.name, "after room");
  EXPECT_EQ(integrity_of(database_.dir()), "ok");
}

INSTANTIATE_TEST_SUITE_P(Commits, FullDiskAtCommitTest,
                         ::testing::Values(CommitCase{"single add", false}, CommitCase{"locked batch", true}));

// Every read of a database whose tables are corrupt says so: none reads
// as "not found" or as an empty view, inside the lock or outside it.
struct ReadCase {
  const char *what;
  bool (*failed_to_read)();
  friend void PrintTo(const ReadCase &c, std::ostream *out) { *out << c.what; }
};

bool read_of(const char *name) {
  otkdb_buffer buf;
  return storage_failure(otkdb_read(name, buf));
}
bool read_of_element() { return read_of("Home"); }
bool read_of_missing_element() { return read_of("never stored"); }
bool enumeration_of_view() {
  return !otkdb_enumerate_elements("Home", 0) && otk_error == OTKDB_ERR_STORAGE;
}
bool enumeration_of_all() { return !otkdb_enumerate_elements(nullptr, 0) && otk_error == OTKDB_ERR_STORAGE; }
bool deletion() { return storage_failure(otkdb_delete("member0")); }
bool update() {
  otkdb_buffer buf;
  return otkdb_init_buffer("member0", "component.IPX_PC", buf) && storage_failure(otkdb_update(buf));
}
bool addition() { return storage_failure(add("new")); }
bool last_change() { return otkdb_last_change() == -1 && otk_error == OTKDB_ERR_STORAGE; }

class CorruptDatabaseTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  // The database is made by another process, which ends before it is
  // corrupted; this process opens it only then.
  void SetUp() override {
    ChildProcess maker([](int, int out) {
      bool made = otkdb_open();
      otkdb_buffer buf;
      for (int i = 0; made && i < 20; ++i)
        made = otkdb_init_buffer(("member" + std::to_string(i)).c_str(), "component.IPX_PC", buf) &&
               otkdb_add_to_view(buf, "Home", i, i, 0, 0, 0) && otkdb_add(buf);
      ChildProcess::answer(out, made ? 'M' : 'E');
      pause();
    });
    ASSERT_EQ(maker.receive(kPatience), 'M');
    maker.kill_now();
    ASSERT_TRUE(corrupt_database(database_.dir(), Damage::Tables));
    ASSERT_TRUE(database_.open());
  }
  TemporaryDatabase database_;
};

TEST_P(CorruptDatabaseTest, ReadFailureIsAStorageErrorOutsideTheLock) {
  EXPECT_TRUE(GetParam().failed_to_read()) << "otk_error " << otk_error;
}

TEST_P(CorruptDatabaseTest, ReadFailureIsAStorageErrorInsideTheLock) {
  ASSERT_TRUE(otkdb_lock(1, 0));
  EXPECT_TRUE(GetParam().failed_to_read()) << "otk_error " << otk_error;
  otkdb_unlock();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, CorruptDatabaseTest,
    ::testing::Values(ReadCase{"read", read_of_element}, ReadCase{"read of a name never stored", read_of_missing_element},
                      ReadCase{"view enumeration", enumeration_of_view},
                      ReadCase{"enumeration of every element", enumeration_of_all}, ReadCase{"delete", deletion},
                      ReadCase{"update", update}, ReadCase{"add", addition},
                      ReadCase{"last change", last_change}));

}  // namespace
