// The read transaction: one snapshot for many reads, which another
// process's writer neither waits for nor disturbs, and its nesting with
// itself and with the write lock.
#include "child_process.h"
#include "otkdb.h"
#include "otkdb_extra.h"
#include "otkdb_errors.h"
#include "temporary_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kPatience = 20000;  // ms in which an answer must come

bool add(const char *name, const char *ip) {
  otkdb_buffer buf;
  return otkdb_init_buffer(name, "component.IPX_PC", buf) && otkdb_set_property(buf, "IP_Address", ip) &&
         otkdb_add(buf);
}

// The element's address as this process reads it now; "" when it cannot be read.
std::string address_of(const char *name) {
  otkdb_buffer buf;
  if (!otkdb_read(name, buf)) return "";
  const char *text = otkdb_get_property(buf, "IP_Address", nullptr).value.text;
  return text ? text : "";
}

// On each 'W' takes the write lock without waiting, moves "server" to a new
// address, adds one more element and commits: 'C' when all of it went
// through, 'R' when the lock was refused, 'E' otherwise.
void write_at_once(int in, int out) {
  ChildProcess::answer(out, otkdb_open() ? 'O' : 'E');
  for (int round = 0; ChildProcess::next(in) == 'W'; ++round) {
    if (!otkdb_lock(0, 0)) {
      ChildProcess::answer(out, 'R');
      continue;
    }
    otkdb_buffer buf;
    std::string added = "added" + std::to_string(round);
    bool wrote = otkdb_read("server", buf) && otkdb_set_property(buf, "IP_Address", "127.0.22.2") &&
                 otkdb_update(buf) && add(added.c_str(), "127.0.22.3");
    ChildProcess::answer(out, otkdb_unlock() && wrote ? 'C' : 'E');
  }
}

class ReadTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(writer_.receive(kPatience), 'O');
    ASSERT_TRUE(database_.open());
    ASSERT_TRUE(add("server", "127.0.22.1"));
  }

  TemporaryDatabase database_;
  ChildProcess writer_{write_at_once};
};

// The writer commits while the reader's transaction is open; the reader
// sees the database as it was until its outermost end.
TEST_F(ReadTransactionTest, WriterCommitsAtOnceWhileTheReaderKeepsItsSnapshot) {
  ASSERT_TRUE(otkdb_begin_read());
  EXPECT_EQ(address_of("server"), "127.0.22.1");
  writer_.send('W');
  ASSERT_EQ(writer_.receive(kPatience), 'C') << "the writer was refused or failed";
  EXPECT_EQ(address_of("server"), "127.0.22.1");
  EXPECT_EQ(address_of("added0"), "");
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_FOUND);
  ASSERT_TRUE(otkdb_begin_read());
  ASSERT_TRUE(otkdb_end_read());
  EXPECT_EQ(address_of("added0"), "") << "an inner end let go of the snapshot";
  ASSERT_TRUE(otkdb_end_read());
  EXPECT_EQ(address_of("server"), "127.0.22.2");
  EXPECT_EQ(address_of("added0"), "127.0.22.3");
  EXPECT_FALSE(otkdb_end_read());
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_READING);
  writer_.send('Q');
}

// Writing belongs under the write lock, not on a snapshot: inside a read
// transaction the lock and lock-free writes are refused at once, and the
// snapshot stays as it was.
TEST_F(ReadTransactionTest, WritesAndTheLockAreRefusedInsideIt) {
  ASSERT_TRUE(otkdb_begin_read());
  EXPECT_FALSE(otkdb_lock(1, 0));
  EXPECT_EQ(otk_error, OTKDB_ERR_READING);
  EXPECT_FALSE(add("refused", "127.0.22.9"));
  EXPECT_EQ(otk_error, OTKDB_ERR_READING);
  EXPECT_FALSE(otkdb_delete("server"));
  EXPECT_EQ(otk_error, OTKDB_ERR_READING);
  EXPECT_FALSE(otkdb_unlock());
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_LOCKED);
  writer_.send('W');
  ASSERT_EQ(writer_.receive(kPatience), 'C');
  EXPECT_EQ(address_of("server"), "127.0.22.1");
  ASSERT_TRUE(otkdb_end_read());
  EXPECT_EQ(address_of("refused"), "");
  EXPECT_EQ(address_of("server"), "127.0.22.2");
  ASSERT_TRUE(otkdb_lock(0, 0));
  EXPECT_TRUE(otkdb_unlock());
  writer_.send('Q');
}

// Inside the write lock a read transaction only counts: it sees the lock's
// own batch, its end commits nothing, and the batch stays the lock's until
// the outermost unlock.
TEST_F(ReadTransactionTest, InsideTheWriteLockItOnlyCounts) {
  ASSERT_TRUE(otkdb_lock(1, 0));
  ASSERT_TRUE(add("batch", "127.0.22.5"));
  ASSERT_TRUE(otkdb_begin_read());
  EXPECT_EQ(address_of("batch"), "127.0.22.5");
  ASSERT_TRUE(otkdb_lock(0, 0));  // the held lock nests inside the read
  ASSERT_TRUE(otkdb_unlock());
  ASSERT_TRUE(otkdb_end_read());
  writer_.send('W');
  EXPECT_EQ(writer_.receive(kPatience), 'R') << "the batch was committed before the unlock";
  ASSERT_TRUE(otkdb_unlock());
  EXPECT_EQ(address_of("batch"), "127.0.22.5");
  writer_.send('W');
  EXPECT_EQ(writer_.receive(kPatience), 'C');
  writer_.send('Q');
}

// The elements of a view read inside a read transaction, after the view's
// enumeration, are byte for byte what reads of their own give.
TEST_F(ReadTransactionTest, ReadsAfterAViewsEnumerationAreThoseOfSingleReads) {
  constexpr const char *kView = "0000B1C2-ipx-network";
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer(kView, "view.IPX_subnet", buf) && otkdb_add(buf));
  ASSERT_TRUE(otkdb_init_buffer("full", "component.Netware_Server", buf));
  ASSERT_TRUE(otkdb_set_property(buf, "IP_Address", "127.0.22.7") && otkdb_set_property(buf, "Label", ""));
  ASSERT_TRUE(otkdb_add_agent(buf, "ipx", "proxy-host") && otkdb_add_agent(buf, "snmp", nullptr));
  ASSERT_TRUE(otkdb_add_to_view(buf, "Home", 1, 2, 3, 4, 5) && otkdb_add_to_view(buf, kView, 6, 7, -1, 8, 9));
  ASSERT_TRUE(otkdb_add_connection(buf, "bare") && otkdb_add_connection(buf, "server"));
  ASSERT_TRUE(otkdb_set_color(buf, 10, 20, 30) && otkdb_add(buf));
  ASSERT_TRUE(otkdb_init_buffer("bare", "bus.IPX_ethernet", buf) && otkdb_add_to_view(buf, kView, 0, 0, 0, 0, 0) &&
              otkdb_add(buf));
  ASSERT_TRUE(otkdb_read("server", buf) && otkdb_add_to_view(buf, kView, 3, 3, 0, 0, 0) && otkdb_update(buf));

  std::map<std::string, std::string> walked;
  ASSERT_TRUE(otkdb_begin_read());
  void *handle = otkdb_enumerate_elements(kView, 0);
  ASSERT_NE(handle, nullptr);
  while (const char *name = otkdb_get_next_element(handle)) {
    std::memset(buf, 0, sizeof buf);
    ASSERT_TRUE(otkdb_read(name, buf)) << name;
    walked[name].assign(buf, sizeof buf);
  }
  otkdb_free_enumeration_handle(handle);
  ASSERT_TRUE(otkdb_end_read());
  ASSERT_EQ(walked.size(), 3u);

  // Another process's commit leaves no copy to read from.
  writer_.send('W');
  ASSERT_EQ(writer_.receive(kPatience), 'C');
  ASSERT_TRUE(otkdb_read("server", buf) && otkdb_set_property(buf, "IP_Address", "127.0.22.1") && otkdb_update(buf));
  for (const auto &[name, bytes] : walked) {
    std::memset(buf, 0, sizeof buf);
    ASSERT_TRUE(otkdb_read(name.c_str(), buf)) << name;
    EXPECT_EQ(std::memcmp(bytes.data(), buf, sizeof buf), 0) << name;
  }
  writer_.send('Q');
}

}  // namespace
