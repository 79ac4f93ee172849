// How keys are cut and compared, duplicates, and an insertion that cannot
// get its blocks leaving the tree as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "file_image.h"
#include "rw/big_endian.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"
#include "test_dir.h"

namespace {

using namespace std::string_literals;

// Each test drives a tree in a fresh temporary file. A table of key pairs goes through insertion,
// lookup and a walk to pin down how a key is cut to 16 bytes, ended or padded at NUL, and ordered.
// Another test moves the header's end of data close to the 32-bit limit, so that splitting the
// root runs out of space, and compares keys, count and file end with those from before. The last
// one closes a tree and then calls it again.
struct KeyCase {
  const char *name;
  rw::KeyOrder order;
  // Cases with a NUL inside use the s suffix, since a plain literal would end at the NUL.
  std::string first;   // inserted with value 1
  std::string second;  // inserted next with value 2
  rw::Status secondInsert;
  std::string lookedUp;
  std::int32_t found;  // 0: not found
};

// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }

const rw::KeyOrder kText = rw::KeyOrder::kText;
const rw::KeyOrder kBytes = rw::KeyOrder::kBytes;

// Keys of 16 bytes.
const KeyCase kKeyCases[] = {
    {"distinct", kText, "box.1", "box.2", rw::Status::kOk, "box.2", 2},
    {"first_16_characters_shared", kText, "0123456789abcdefFIRST", "0123456789abcdefSECOND", rw::Status::kDuplicate,
     "0123456789abcdef", 1},
    {"lookup_cut_to_16", kText, "0123456789abcdef", "x", rw::Status::kOk, "0123456789abcdefANYTHING", 1},
    {"text_ends_at_nul", kText, "box\0tail"s, "box", rw::Status::kDuplicate, "box\0other"s, 1},
    {"text_prefix_is_another_key", kText, "box", "box.1", rw::Status::kOk, "box", 1},
    {"empty_text_key", kText, "", "a", rw::Status::kOk, ""s, 1},
    {"bytes_keep_nul", kBytes, "box\0tail"s, "box", rw::Status::kOk, "box\0tail"s, 1},
    {"bytes_pad_with_nul", kBytes, "box", "box\0\0"s, rw::Status::kDuplicate, "box\0"s, 1},
    {"bytes_high_values_sort_last", kBytes, "\xff"s, "\x01"s, rw::Status::kOk, "\xff"s, 1},
    {"absent", kText, "box.1", "box.2", rw::Status::kOk, "box.3", 0},
};

class KeyFormTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFormTest, CutsAndComparesAsTheTreeIsMade) {
  const KeyCase &c = GetParam();
  rwtest::TestDir dir;
  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(dir.path("keys.dat"), &file), rw::Status::kOk);
  rw::BTreeOptions options;
  options.order = c.order;
  std::unique_ptr<rw::DiskBTree> tree;
  ASSERT_EQ(rw::DiskBTree::open(*file, options, &tree), rw::Status::kOk);
  ASSERT_EQ(tree->insert(c.first, 1), rw::Status::kOk);
  EXPECT_EQ(tree->insert(c.second, 2), c.secondInsert);
  // A refused duplicate must not be counted. The lookup below then expects the first value, 1, so
  // it must not overwrite either.
  EXPECT_EQ(tree->entries(), c.secondInsert == rw::Status::kOk ? 2 : 1);
  std::int32_t value = 0;
  EXPECT_EQ(tree->find(c.lookedUp, &value), c.found ? rw::Status::kOk : rw::Status::kNotFound);
  if (c.found != 0) {
    EXPECT_EQ(value, c.found);
  }
  std::vector<std::string> walked;
  ASSERT_EQ(tree->walk([&](std::string_view key, std::int32_t) { walked.emplace_back(key); }), rw::Status::kOk);
  ASSERT_EQ(walked.size(), static_cast<std::size_t>(tree->entries()));
  if (walked.size() == 2) {
    // std::string compares characters as unsigned, so 0xff comes after 0x01 here, as it must in
    // the tree.
    EXPECT_LT(walked[0], walked[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFormTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<std::string> keysOf(rw::DiskBTree &tree) {
  std::vector<std::string> keys;
  // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function returning a
  // vector cannot do.
  EXPECT_EQ(tree.walk([&](std::string_view key, std::int32_t) { keys.emplace_back(key); }), rw::Status::kOk);
  return keys;
}

// A file whose data ends `room` bytes below the largest 32-bit offset, with
// a full root leaf of 20 keys: the next insertion splits it and needs two
// new nodes of 492 bytes.
struct NearlyFull {
  const char *name;
  std::int32_t room;
};

TEST(BTreeFileFull, InsertionThatCannotGetItsNodesChangesNothing) {
  // With 100 bytes neither node of 492 fits. With 600 the first fits and leaves 108, so the
  // failure comes when one node may already be taken and has to be undone.
  const NearlyFull cases[] = {{"no_node_fits", 100}, {"one_node_fits", 600}};
  for (const NearlyFull &c : cases) {
    rwtest::TestDir dir;
    const std::string path = dir.path("full.dat");
    std::vector<std::string> before;
    {
      // This block ends before the file is changed by hand. The tree is declared after the file,
      // so it is destroyed first.
      std::unique_ptr<rw::BlockFile> file;
      ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
      std::unique_ptr<rw::DiskBTree> tree;
      ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), rw::Status::kOk);
      for (int i = 0; i < 20; ++i) ASSERT_EQ(tree->insert("key." + std::to_string(10 + i), i), rw::Status::kOk);
      before = keysOf(*tree);
    }
    // Move the end of data up to just below 2 GiB (a sparse file).
    const std::int32_t end = INT32_MAX - 3 - c.room;
    // For a room of 100 the end is 2147483544, a multiple of four as the header requires. The file
    // has to reach that far, because an end past the file's length is refused as truncated.
    ASSERT_EQ(truncate(path.c_str(), end), 0);
    std::vector<std::uint8_t> word(4);
    rw::storeInt32(word.data(), end);
    FILE *out = fopen(path.c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    fseek(out, 4, SEEK_SET);
    fwrite(word.data(), 1, 4, out);
    fclose(out);

    std::unique_ptr<rw::BlockFile> file;
    ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk) << c.name;
    std::unique_ptr<rw::DiskBTree> tree;
    ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), rw::Status::kOk);
    EXPECT_EQ(tree->insert("key.99", 99), rw::Status::kFileFull) << c.name;
    EXPECT_EQ(file->endOfData(), end) << c.name;
    EXPECT_EQ(keysOf(*tree), before) << c.name;
    EXPECT_EQ(tree->entries(), 20) << c.name;
    // Removing a key brings the full leaf down to 19, so the next insertion fits without a split
    // and needs no space from the file.
    EXPECT_EQ(tree->remove("key.15"), rw::Status::kOk) << c.name;
    EXPECT_EQ(tree->insert("key.99", 99), rw::Status::kOk) << c.name;
  }
}

TEST(BTreeClose, ClosedTreeRefusesWork) {
  rwtest::TestDir dir;
  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(dir.path("closed.dat"), &file), rw::Status::kOk);
  std::unique_ptr<rw::DiskBTree> tree;
  ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), rw::Status::kOk);
  ASSERT_EQ(tree->close(), rw::Status::kOk);
  std::int32_t value = 0;
  EXPECT_EQ(tree->insert("a", 1), rw::Status::kClosed);
  EXPECT_EQ(tree->find("a", &value), rw::Status::kClosed);
  EXPECT_EQ(tree->remove("a"), rw::Status::kClosed);
  EXPECT_EQ(tree->close(), rw::Status::kClosed);
}

}  // namespace
