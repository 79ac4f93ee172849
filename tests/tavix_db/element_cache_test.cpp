// Reading an element again after it was written, by this process or by
// another: a read gives what is stored now, never a copy of before.
#include "child_process.h"
#include "otkdb.h"
#include "otkdb_extra.h"
#include "temporary_database.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int kPatience = 20000;  // ms in which an answer must come
constexpr const char *kView = "0000A1B2-ipx-network";

// What a read of "FS1" shows; empty type when it is not stored.
struct Seen {
  std::string type;
  std::string address;
  int x = 0;
  int red = -1;
  bool operator==(const Seen &) const = default;
  friend void PrintTo(const Seen &s, std::ostream *out) {
    *out << "{" << s.type << ", " << s.address << ", x " << s.x << ", red " << s.red << "}";
  }
};

bool write_server(int (*store)(otkdb_buffer), const char *type, const char *address, int x, int red) {
  otkdb_buffer buf;
  return otkdb_init_buffer("FS1", type, buf) && otkdb_set_property(buf, "IP_Address", address) &&
         otkdb_set_color(buf, red, 0, 0) && otkdb_add_to_view(buf, kView, x, 40, -1, 0, 0) &&
         otkdb_add_connection(buf, "RT1") && store(buf);
}

bool add_server() { return write_server(otkdb_add, "component.Netware_Server", "127.0.31.10", 110, 255); }

Seen read_server() {
  otkdb_buffer buf;
  Seen seen;
  if (!otkdb_read("FS1", buf)) return seen;
  seen.type = otkdb_get_element_type(buf);
  const char *address = otkdb_get_property(buf, "IP_Address", nullptr).value.text;
  seen.address = address ? address : "";
  otkdb_get_view(buf, kView, &seen.x, nullptr, nullptr, nullptr, nullptr);
  int green, blue;
  otkdb_get_color(buf, &seen.red, &green, &blue);
  return seen;
}

const Seen kAsAdded{"component.Netware_Server", "127.0.31.10", 110, 255};

struct WriteCase {
  const char *what;
  bool (*write)();
  Seen expected;
  friend void PrintTo(const WriteCase &c, std::ostream *out) { *out << c.what; }
};

// The element's own row and each of its parts, changed one at a time.
const WriteCase kWrites[] = {
    {"moved", [] { return write_server(otkdb_update, "component.Netware_Server", "127.0.31.10", 400, 255); },
     {"component.Netware_Server", "127.0.31.10", 400, 255}},
    {"new address", [] { return write_server(otkdb_update, "component.Netware_Server", "127.0.31.11", 110, 255); },
     {"component.Netware_Server", "127.0.31.11", 110, 255}},
    {"type only", [] { return write_server(otkdb_update, "component.IPX_Router", "127.0.31.10", 110, 255); },
     {"component.IPX_Router", "127.0.31.10", 110, 255}},
    {"colour only", [] { return write_server(otkdb_update, "component.Netware_Server", "127.0.31.10", 110, 7); },
     {"component.Netware_Server", "127.0.31.10", 110, 7}},
    {"deleted", [] { return otkdb_delete("FS1") != 0; }, {}},
    {"deleted and added anew", [] { return otkdb_delete("FS1") && write_server(otkdb_add, "bus.IPX_ethernet", "", 5, 1); },
     {"bus.IPX_ethernet", "", 5, 1}},
};

class OwnWriteTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(database_.open());
    ASSERT_TRUE(add_server());
    ASSERT_EQ(read_server(), kAsAdded);
  }
  TemporaryDatabase database_;
};

TEST_P(OwnWriteTest, ReadOutsideALockShowsTheWrite) {
  ASSERT_TRUE(GetParam().write());
  EXPECT_EQ(read_server(), GetParam().expected);
}

// Inside the batch the write is seen at once, and after the unlock too.
TEST_P(OwnWriteTest, ReadInsideALockShowsTheWriteAndItStays) {
  ASSERT_TRUE(otkdb_lock(1, 0));
  EXPECT_EQ(read_server(), kAsAdded);
  ASSERT_TRUE(GetParam().write());
  EXPECT_EQ(read_server(), GetParam().expected);
  ASSERT_TRUE(otkdb_unlock());
  EXPECT_EQ(read_server(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Writes, OwnWriteTest, ::testing::ValuesIn(kWrites));

// Another process writes after this one has read the element. Each process
// opens the database itself, after the fork.
class OtherProcessWriteTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  void SetUp() override {
    setenv("OTK_DATABASE_DIR", folder_.path().c_str(), 1);
    bool (*write)() = GetParam().write;
    writer_ = std::make_unique<ChildProcess>([write](int in, int out) {
      while (ChildProcess::next(in) == 'W') ChildProcess::answer(out, otkdb_open() && write() ? 'D' : 'E');
    });
  }
  void TearDown() override { writer_->send('Q'); }

  TemporaryFolder folder_;
  // Makes the case's write on each 'W'.
  std::unique_ptr<ChildProcess> writer_;
};

TEST_P(OtherProcessWriteTest, NextReadShowsItOutsideAndInsideALock) {
  ASSERT_TRUE(otkdb_open());
  ASSERT_TRUE(add_server());
  ASSERT_EQ(read_server(), kAsAdded);
  writer_->send('W');
  ASSERT_EQ(writer_->receive(kPatience), 'D');
  EXPECT_EQ(read_server(), GetParam().expected);

  // Read again, then changed back by this process and over again by the
  // other: the read under the lock that follows shows the other's write.
  ASSERT_TRUE(otkdb_delete("FS1") || GetParam().expected.type.empty());
  ASSERT_TRUE(add_server());
  ASSERT_EQ(read_server(), kAsAdded);
  writer_->send('W');
  ASSERT_EQ(writer_->receive(kPatience), 'D');
  ASSERT_TRUE(otkdb_lock(1, 0));
  EXPECT_EQ(read_server(), GetParam().expected);
  ASSERT_TRUE(otkdb_unlock());
}

// An update writes only what differs from the copy this process read; once
// another process has written since, its own buffer is stored whole, so
// nothing the other wrote stays behind, with or without the lock.
TEST_P(OtherProcessWriteTest, UpdateAfterTheOtherWroteStoresTheWholeBuffer) {
  ASSERT_TRUE(otkdb_open());
  ASSERT_TRUE(add_server());
  for (bool locked : {false, true}) {
    ASSERT_EQ(read_server(), kAsAdded);
    writer_->send('W');
    ASSERT_EQ(writer_->receive(kPatience), 'D');
    if (locked) {
      ASSERT_TRUE(otkdb_lock(1, 0));
    }
    bool deleted = GetParam().expected.type.empty();
    ASSERT_TRUE(deleted ? add_server()
                        : write_server(otkdb_update, "component.Netware_Server", "127.0.31.10", 110, 255));
    if (locked) {
      ASSERT_TRUE(otkdb_unlock());
    }
    EXPECT_EQ(read_server(), kAsAdded) << (locked ? "under the lock" : "without the lock");
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, OtherProcessWriteTest, ::testing::ValuesIn(kWrites));

}  // namespace
