// The cutting of a stream's bytes into RPC records, on bytes written by hand
// from the record marking format, as they arrive in reads of any size.
#include "record_marking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tavix::kMaxRecordBytes;

// The top bit of a mark says that its fragment ends the record; the other 31 bits hold the
// fragment's length.
constexpr std::uint32_t kLast = 0x80000000u;

// Shifts the bytes out from the highest down, so the mark is big-endian whatever the host's byte
// order.
std::string mark(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string fragment(const std::string &bytes, bool last) {
  return mark((last ? kLast : 0) | static_cast<std::uint32_t>(bytes.size())) + bytes;
}

// `bytes` in reads of `size` bytes each.
std::vector<std::string> reads_of(const std::string &bytes, std::size_t size) {
  std::vector<std::string> reads;
  // The last read may be shorter, as substr stops at the end of the string. `size` must be above
  // zero, or the offset would not advance.
  for (std::size_t offset = 0; offset < bytes.size(); offset += size) reads.push_back(bytes.substr(offset, size));
  return reads;
}

// `records` must match even when `sound` is false: what was cut before the refusal is kept. Bytes
// that merely stop early leave `sound` true and give no record.
struct CutCase {
  const char *name;
  std::vector<std::string> reads;
  std::vector<std::string> records;
  bool sound;
};

// The two halves make exactly the limit only while kMaxRecordBytes is even; the case that adds one
// byte to them relies on that.
const std::string kLimit(kMaxRecordBytes, 'r');
const std::string kHalf(kMaxRecordBytes / 2, 'h');

const CutCase kCutCases[] = {
    {"one record in one fragment", {fragment("call", true)}, {"call"}, true},
    {"one record in three fragments", {fragment("ca", false) + fragment("", false) + fragment("ll", true)}, {"call"}, true},
    {"two records in one read", {fragment("one", true) + fragment("two", true)}, {"one", "two"}, true},
    {"marks and bytes split over reads of one byte", reads_of(fragment("ab", false) + fragment("cd", true), 1),
     {"abcd"}, true},
    {"an empty record", {fragment("", true)}, {""}, true},
    {"a record cut short", {fragment("whole", true).substr(0, 7)}, {}, true},
    {"a mark cut short", {fragment("x", true) + mark(kLast | 5).substr(0, 3)}, {"x"}, true},
    {"a record of the largest size, in two fragments", {fragment(kHalf, false), fragment(kHalf, true)},
     {kHalf + kHalf}, true},
    {"a record of the largest size, in reads of 64 KiB", reads_of(fragment(kLimit, true), 64 * 1024), {kLimit}, true},
    // Refused as soon as the mark is read, before the peer sends the bytes.
    {"a fragment one byte too large", {mark(kLast | (kMaxRecordBytes + 1))}, {}, false},
    {"the largest length a mark holds", {mark(0x7fffffffu)}, {}, false},
    {"fragments too large together", {fragment(kHalf, false), fragment(kHalf, false), mark(kLast | 1)}, {}, false},
    {"records before one too large are still cut", {fragment("first", true) + mark(kMaxRecordBytes + 1)},
     {"first"}, false},
};

// Failures print the name, not the strings, some of which are as long as the limit.
void PrintTo(const CutCase &c, std::ostream *out) { *out << c.name; }

class Cutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cutting, GivesTheWholeRecordsAndRefusesTooLargeOnes) {
  const CutCase &c = GetParam();
  // One cutter takes the whole case, because a mark or fragment begun in one read is finished in a
  // later one.
  tavix::RecordCutter cutter;
  std::vector<std::string> records;
  bool sound = true;
  for (const std::string &read : c.reads)
    if (sound) sound = cutter.cut(read.data(), read.size(), records);
  EXPECT_EQ(sound, c.sound);
  EXPECT_EQ(records, c.records);
}

INSTANTIATE_TEST_SUITE_P(Records, Cutting, ::testing::ValuesIn(kCutCases));

TEST(RecordMarking, ARecordIsSentAsOneLastFragment) {
  // The length is given because the mark holds zero bytes. The literal is split because "abc" are
  // hex digits and would be read into the \x03 escape.
  EXPECT_EQ(tavix::marked_record("abc"), std::string("\x80\x00\x00\x03" "abc", 7));
  EXPECT_EQ(tavix::marked_record(""), std::string("\x80\x00\x00\x00", 4));

  tavix::RecordCutter cutter;
  std::vector<std::string> records;
  const std::string marked = tavix::marked_record(kLimit);
  EXPECT_TRUE(cutter.cut(marked.data(), marked.size(), records));
  EXPECT_EQ(records, std::vector<std::string>{kLimit});
}

}  // namespace
