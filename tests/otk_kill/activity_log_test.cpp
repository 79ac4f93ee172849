// The activity-log reader on logs laid out by hand.
#include "activity_log.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "kill_harness.h"

namespace {

// The request value has four different bytes and its top bit set, so swapped bytes or a sign
// extended from one byte would change the decoded number. The two words marked as not used hold
// non-zero bytes, so taking a field from the wrong offset shows up as well.
const unsigned char kRecord[32] = {
    0xde, 0xad, 0xbe, 0xef,  // not used
    0x65, 0x53, 0xf1, 0x00,  // start seconds 1700000000
    0x00, 0x03, 0xd0, 0x90,  // start microseconds 250000
    0x81, 0x02, 0x03, 0x04,  // request value
    0xca, 0xfe, 0xf0, 0x0d,  // not used
    127,  0,    27,   40,    // agent address
    0x40, 0x27, 0x00, 0x01,  // program
    0x00, 0x00, 0x00, 0x0a,  // version
};

TEST(ActivityLog, RecordFieldsAreBigEndian) {
  const Tavix_activity record = otk_kill::decode_activity(kRecord);
  EXPECT_EQ(record.start_seconds, 1700000000);
  EXPECT_EQ(record.start_microseconds, 250000);
  EXPECT_EQ(record.request, 0x81020304u);
  char address[INET_ADDRSTRLEN];
  // inet_ntop reads the address in network order, so this text matches only if decoding kept the
  // four address bytes in the order of the record.
  EXPECT_STREQ(inet_ntop(AF_INET, &record.agent_address, address, sizeof address), "127.0.27.40");
  EXPECT_EQ(record.program, 0x40270001u);
  EXPECT_EQ(record.version, 10u);
}

// `read` is the expected return value and `records` the expected list length. The two are separate
// because a failed read still leaves the whole records in the list.
struct LogCase {
  const char *name;
  size_t size;  // bytes of the log, made of copies of kRecord
  bool read;
  size_t records;
  std::string out;
};

// The count is the size divided by 32, and any remainder makes the read fail: 63 bytes are one
// record and a tail of 31, so one record is kept and the message is printed.
const LogCase kLogCases[] = {
    {"empty log", 0, true, 0, ""},
    {"one record", 32, true, 1, ""},
    {"three records", 96, true, 3, ""},
    {"forty bytes", 40, false, 1, "\tlog is currupted\n"},
    {"a byte short", 63, false, 1, "\tlog is currupted\n"},
    {"a lone byte", 1, false, 0, "\tlog is currupted\n"},
};

// gtest calls this to print a parameter in its messages; without it a case would be shown as raw
// bytes.
void PrintTo(const LogCase &c, std::ostream *out) { *out << c.name; }

class ActivityLogTest : public testing::TestWithParam<LogCase> {};

TEST_P(ActivityLogTest, ReadsWholeRecordsOnly) {
  const LogCase &c = GetParam();
  // The loop overshoots to a whole number of records and the resize cuts back: for 40 bytes it
  // appends twice, giving 64, then drops 24.
  std::string bytes;
  while (bytes.size() < c.size) bytes.append(reinterpret_cast<const char *>(kRecord), sizeof kRecord);
  bytes.resize(c.size);
  const int fd = memfd_create("log", MFD_CLOEXEC);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // The write left the file offset at the end of the log, so it goes back to the start before the
  // reader gets the descriptor.
  lseek(fd, 0, SEEK_SET);
  TavixList list(otk_kill::free_activity);
  testing::internal::CaptureStdout();
  EXPECT_EQ(otk_kill::read_activity_records(fd, list, "log"), c.read);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
  size_t records = 0;
  for (const TavixListNode *node = list.first(); node != nullptr; node = node->next) {
    EXPECT_EQ(static_cast<const Tavix_activity *>(node->data)->request, 0x81020304u);
    ++records;
  }
  EXPECT_EQ(records, c.records);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(Logs, ActivityLogTest, testing::ValuesIn(kLogCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

TEST(ActivityLog, ReadErrorIsReported) {
  int pipe_ends[2];
  // With only the write end left open, read itself fails, which must give a different message from
  // the one for a short tail.
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);
  TavixList list(otk_kill::free_activity);
  testing::internal::CaptureStdout();
  // A descriptor open for writing only cannot be read.
  EXPECT_FALSE(otk_kill::read_activity_records(pipe_ends[1], list, "log"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tError reading log\n");
  close(pipe_ends[1]);
}

}  // namespace
