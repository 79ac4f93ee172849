#include "tri_btrees.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "discovery_scratch.h"

namespace {

// Appends 32-bit big-endian words.
void words(std::vector<unsigned char> &bytes, std::initializer_list<std::int32_t> values) {
  for (std::int32_t value : values) {
    auto word = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(word >> shift));
  }
}

// An empty 40-byte info record of an index tree: no root, version 512, no
// keys, key length 40, half order 10, minimum fill 10, text keys.
void empty_info_record(std::vector<unsigned char> &bytes) {
  words(bytes, {-1, -1, 512, 0, 40, 10, 10, -1, 0, 0});
}

// A new index, byte for byte: header, the empty free-list node at 12, the
// offset block at 280 (data 284) naming the three info records, and the
// three info records at 296, 340 and 384 (data 300, 344, 388).
std::vector<unsigned char> new_index_file() {
  std::vector<unsigned char> bytes;
  words(bytes, {284, 428, 268});
  bytes.insert(bytes.end(), {0x12, 0x35, 0, 0});
  bytes.insert(bytes.end(), 256, 0);
  words(bytes, {0, 12});
  words(bytes, {16, 300, 344, 388});
  for (int tree = 0; tree < 3; ++tree) {
    words(bytes, {44});
    empty_info_record(bytes);
  }
  return bytes;
}

TEST(TriBTreesTest, NewIndexFileHasTheOffsetBlockAndThreeEmptyTrees) {
  DiscoveryScratch scratch;
  std::string path = scratch.path("otk_index.dat");
  {
    triBTrees trees(path, triBTrees::kCreateNew);
    ASSERT_EQ(trees.usable(), 1);
  }
  EXPECT_EQ(DiscoveryScratch::bytesOf(path), new_index_file());
}

TEST(TriBTreesTest, ReopenFindsTheThreeTreesThroughTheStartBlock) {
  DiscoveryScratch scratch;
  std::string path = scratch.path("otk_index.dat");
  {
    triBTrees trees(path, triBTrees::kCreateNew);
    std::optional<rw::Offset> record = trees.writeNameRecord("server-one");
    ASSERT_TRUE(record);
    ASSERT_EQ(trees.tree(kIpxTree).insert("0000A1B2:000000000001:0451", *record), rw::Status::kOk);
  }
  triBTrees again(path, triBTrees::kReopen);
  ASSERT_EQ(again.usable(), 1);
  std::int32_t record = 0;
  EXPECT_EQ(again.tree(kIpTree).find("0000A1B2:000000000001:0451", &record), rw::Status::kNotFound);
  ASSERT_EQ(again.tree(kIpxTree).find("0000A1B2:000000000001:0451", &record), rw::Status::kOk);
  EXPECT_EQ(again.readNameRecord(record), "server-one");
}

TEST(TriBTreesTest, UnusableFilesAreReportedNotUsed) {
  DiscoveryScratch scratch;
  // A folder cannot be opened as a block file.
  EXPECT_EQ(triBTrees(scratch.userDir(), triBTrees::kCreateNew).usable(), 0);
  // A file that is not a block file.
  std::string junk = scratch.path("junk.dat");
  std::ofstream(junk) << "not an index at all, just some text";
  EXPECT_EQ(triBTrees(junk, triBTrees::kReopen).usable(), 0);
  // Reopening a file that holds no index yet.
  EXPECT_EQ(triBTrees(scratch.path("missing.dat"), triBTrees::kReopen).usable(), 0);
}

TEST(TriBTreesTest, NameRecordLongerThanItsBlockIsRefused) {
  DiscoveryScratch scratch;
  std::string path = scratch.path("otk_index.dat");
  rw::Offset record = rw::kNoOffset;
  {
    triBTrees trees(path, triBTrees::kCreateNew);
    std::optional<rw::Offset> written = trees.writeNameRecord("abc");
    ASSERT_TRUE(written);
    record = *written;
    EXPECT_EQ(trees.readNameRecord(record), "abc");
  }
  {
    // The record's length word now promises 1000 characters.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(record);
    const char too_long[4] = {0, 0, 0x03, static_cast<char>(0xE8)};
    file.write(too_long, 4);
  }
  triBTrees trees(path, triBTrees::kReopen);
  ASSERT_EQ(trees.usable(), 1);
  EXPECT_EQ(trees.readNameRecord(record), std::nullopt);
}

TEST(EmptyIndexFileTest, EmptiesTheFileButKeepsItAndRefusesLinks) {
  DiscoveryScratch scratch;
  std::string path = scratch.path("otk_index.dat");
  std::ofstream(path) << "old contents";
  ASSERT_TRUE(EmptyIndexFile(path));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_TRUE(EmptyIndexFile(scratch.path("never-made.dat")));
  std::string victim = scratch.path("victim");
  std::ofstream(victim) << "keep me";
  std::filesystem::create_symlink(victim, scratch.path("link.dat"));
  EXPECT_FALSE(EmptyIndexFile(scratch.path("link.dat")));
  EXPECT_EQ(std::filesystem::file_size(victim), 7u);
}

}  // namespace
