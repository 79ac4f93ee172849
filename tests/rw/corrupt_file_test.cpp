// Corrupt and truncated files: every damage to the header, the free-list
// ring, the info record or a node gives an error status, never a crash, and
// a file that cannot be opened is left as it was. Opening a tree reads all
// its nodes, so a damaged node shows then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_image.h"
#include "rw/big_endian.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"
#include "test_dir.h"

namespace {

// A sample file is built, one part of it is damaged, and a stated status is expected at one of
// three stages: opening the file, opening the tree, or working with both. writeSample() also
// returns where the parts lie, so that the damage functions can aim at nodes whose place depends
// on the allocations. The table-driven test ends at the stage that is expected to fail. Separate
// tests take an info record of another version, very short files and bad options. Sixty keys are
// enough to split a leaf of 20 and give the tree a second level.
constexpr int kKeys = 60;

// The numbers 1000 to 1059 have the same width, so text order is number order.
std::string keyName(int i) { return "id." + std::to_string(1000 + i); }

// Where the parts of the sample file lie.
struct SampleLayout {
  std::int32_t root;        // data offset of the root node
  std::int32_t firstChild;  // data offset of the root's child 0
  std::int32_t secondChild;
  std::string rootKey;      // the root's key 0
  std::int32_t secondRingNode;
  std::int32_t record;      // data offset of one record block
};

// A map file with a two-level tree of 60 keys, a record block per key and a
// free-list ring of two nodes.
SampleLayout writeSample(const std::string &path) {
  std::unique_ptr<rw::BlockFile> file;
  EXPECT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
  std::unique_ptr<rw::DiskBTree> tree;
  EXPECT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), rw::Status::kOk);
  SampleLayout layout{};
  for (int i = 0; i < kKeys; ++i) {
    rw::Offset record = rw::kNoOffset;
    EXPECT_EQ(file->allocate(8, &record), rw::Status::kOk);
    EXPECT_EQ(tree->insert(keyName(i), record), rw::Status::kOk);
    layout.record = record;
  }
  std::vector<rw::Offset> victims;
  // A ring node holds 32 entries, so the 33rd free block needs a second node. The spacers stay
  // allocated between the victims, which keeps the freed blocks from touching and being joined
  // into one.
  for (int i = 0; i < 33; ++i) {
    rw::Offset victim = rw::kNoOffset, spacer = rw::kNoOffset;
    EXPECT_EQ(file->allocate(4, &victim), rw::Status::kOk);
    EXPECT_EQ(file->allocate(4, &spacer), rw::Status::kOk);
    victims.push_back(victim);
  }
  // Freeing starts after all the allocations, otherwise a victim's space could be handed out
  // again.
  for (rw::Offset victim : victims) EXPECT_EQ(file->deallocate(victim), rw::Status::kOk);
  layout.root = tree->root();
  EXPECT_EQ(tree->close(), rw::Status::kOk);
  tree.reset();
  file.reset();
  rwtest::FileImage image = rwtest::FileImage::load(path);
  layout.firstChild = image.word(layout.root + 4);
  layout.secondChild = image.word(layout.root + 8);
  // With a half order of 10 the keys begin at byte 168 of a node, past the count and the child
  // words. The key is read up to its NUL, for which the 16-byte field has room.
  layout.rootKey = reinterpret_cast<const char *>(image.bytes().data() + layout.root + 16 * 10 + 8);
  // The link to the next ring node is the last word of the first one, which starts at byte 12, so
  // it lies at 276.
  layout.secondRingNode = image.word(12 + 264);
  return layout;
}

void writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using Bytes = std::vector<std::uint8_t>;

// Words are big-endian. There is no bounds check, so at + 4 must not pass the end of bytes.
void setWord(Bytes &bytes, std::int64_t at, std::int32_t value) { rw::storeInt32(bytes.data() + at, value); }

struct CorruptCase {
  const char *name;
  std::function<void(Bytes &, const SampleLayout &)> damage;
  // An expected failure ends the case, so the statuses after it are not looked at and stand as kOk
  // in the table.
  rw::Status fileOpen;
  rw::Status treeOpen;
  // Damage that opening does not report shows here: the second ring node, a record's size word, an
  // emptied leaf.
  rw::Status firstError;  // of a walk, finds, an allocation, an insert and two removes
};

void PrintTo(const CorruptCase &c, std::ostream *out) { *out << c.name; }

const rw::Status kOk = rw::Status::kOk;
const rw::Status kCorrupt = rw::Status::kCorrupt;
const rw::Status kTruncated = rw::Status::kTruncated;

// Fixed places used below: the header words at 0, 4 and 8 are start block, end of data and tag,
// and the first ring node runs from 12 to 280. In that node the block offsets begin at +4, the
// sizes at +132, the count is at +260 and the next link at +264. The first block has its size word
// at 280 and its data, the tree's info record, at 284: root at +0, version at +8, key count at
// +12, key length at +16, minimum fill at +24 and key order at +36.
const CorruptCase kCases[] = {
    {"sound_file", [](Bytes &, const SampleLayout &) {}, kOk, kOk, kOk},
    {"wrong_tag", [](Bytes &b, const SampleLayout &) { setWord(b, 8, 267); }, kCorrupt, kOk, kOk},
    {"cut_inside_header", [](Bytes &b, const SampleLayout &) { b.resize(100); }, kTruncated, kOk, kOk},
    {"cut_in_the_middle", [](Bytes &b, const SampleLayout &) { b.resize(b.size() / 2); }, kTruncated, kOk, kOk},
    {"end_past_the_file", [](Bytes &b, const SampleLayout &) { setWord(b, 4, static_cast<std::int32_t>(b.size()) + 64); },
     kTruncated, kOk, kOk},
    {"end_before_first_block", [](Bytes &b, const SampleLayout &) { setWord(b, 4, 276); }, kCorrupt, kOk, kOk},
    {"end_far_below_zero", [](Bytes &b, const SampleLayout &) { setWord(b, 4, -2147483389); }, kCorrupt, kOk, kOk},
    {"end_not_aligned", [](Bytes &b, const SampleLayout &) { setWord(b, 4, rw::loadInt32(b.data() + 4) - 2); },
     kCorrupt, kOk, kOk},
    {"start_past_the_end", [](Bytes &b, const SampleLayout &) { setWord(b, 0, 0x7ffffff0); }, kCorrupt, kOk, kOk},
    {"first_node_without_magic", [](Bytes &b, const SampleLayout &) { b[12] = 0x12; b[13] = 0x36; }, kCorrupt, kOk, kOk},
    {"first_node_count_33", [](Bytes &b, const SampleLayout &) { setWord(b, 12 + 260, 33); }, kCorrupt, kOk, kOk},
    {"first_node_next_in_header", [](Bytes &b, const SampleLayout &) { setWord(b, 12 + 264, 100); }, kCorrupt, kOk, kOk},
    {"free_entry_past_the_end", [](Bytes &b, const SampleLayout &) { setWord(b, 12 + 132, 0x40000000); }, kCorrupt, kOk, kOk},
    {"free_entries_overlap", [](Bytes &b, const SampleLayout &) { setWord(b, 12 + 4 + 4, rw::loadInt32(b.data() + 16)); },
     kCorrupt, kOk, kOk},
    {"second_node_without_magic", [](Bytes &b, const SampleLayout &l) { b[l.secondRingNode] = 0; }, kOk, kOk, kCorrupt},
    {"ring_that_never_closes",
     [](Bytes &b, const SampleLayout &l) { setWord(b, l.secondRingNode + 264, l.secondRingNode); }, kOk, kOk, kCorrupt},
    {"info_block_too_small", [](Bytes &b, const SampleLayout &) { setWord(b, 280, 8); }, kOk, kCorrupt, kOk},
    {"info_key_length_40", [](Bytes &b, const SampleLayout &) { setWord(b, 284 + 16, 40); }, kOk, rw::Status::kMismatch, kOk},
    {"info_bytes_order", [](Bytes &b, const SampleLayout &) { setWord(b, 284 + 36, 1); }, kOk, rw::Status::kMismatch, kOk},
    {"info_minimum_fill_above_order", [](Bytes &b, const SampleLayout &) { setWord(b, 284 + 24, 11); }, kOk, kCorrupt, kOk},
    {"info_minimum_fill_zero", [](Bytes &b, const SampleLayout &) { setWord(b, 284 + 24, 0); }, kOk, kCorrupt, kOk},
    {"successor_in_an_empty_leaf", [](Bytes &b, const SampleLayout &l) { setWord(b, l.secondChild, 0); }, kOk, kOk, kCorrupt},
    {"info_root_not_a_block", [](Bytes &b, const SampleLayout &) { setWord(b, 284, 13); }, kOk, kCorrupt, kOk},
    {"info_negative_key_count", [](Bytes &b, const SampleLayout &) { setWord(b, 284 + 12, -5); }, kOk, kCorrupt, kOk},
    {"root_count_above_order", [](Bytes &b, const SampleLayout &l) { setWord(b, l.root, 21); }, kOk, kCorrupt, kOk},
    {"root_block_too_small", [](Bytes &b, const SampleLayout &l) { setWord(b, l.root - 4, 16); }, kOk, kCorrupt, kOk},
    {"root_keys_out_of_order",
     [](Bytes &b, const SampleLayout &l) { b[l.root + 16 * 10 + 8] = 'z'; }, kOk, kCorrupt, kOk},
    {"root_child_is_the_root", [](Bytes &b, const SampleLayout &l) { setWord(b, l.root + 4, l.root); }, kOk, kCorrupt, kOk},
    {"root_child_missing", [](Bytes &b, const SampleLayout &l) { setWord(b, l.root + 8, -1); }, kOk, kCorrupt, kOk},
    {"root_child_in_header", [](Bytes &b, const SampleLayout &l) { setWord(b, l.root + 8, 16); }, kOk, kCorrupt, kOk},
    {"leaf_count_negative", [](Bytes &b, const SampleLayout &l) { setWord(b, l.firstChild, -1); }, kOk, kCorrupt, kOk},
    {"leaf_grows_a_child", [](Bytes &b, const SampleLayout &l) { setWord(b, l.firstChild + 4, l.root); }, kOk, kCorrupt, kOk},
    {"record_size_past_the_end", [](Bytes &b, const SampleLayout &l) { setWord(b, l.record - 4, 0x10000); },
     kOk, kOk, kCorrupt},
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFileTest, GivesAnErrorAndNeverACrash) {
  const CorruptCase &c = GetParam();
  rwtest::TestDir dir;
  const std::string path = dir.path("map.dat");
  const SampleLayout layout = writeSample(path);
  Bytes bytes = rwtest::FileImage::load(path).bytes();
  c.damage(bytes, layout);
  writeFile(path, bytes);

  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(path, &file), c.fileOpen);
  if (c.fileOpen != kOk) {
    EXPECT_EQ(rwtest::FileImage::load(path).bytes(), bytes) << "a file that cannot be opened is left alone";
    return;
  }
  std::unique_ptr<rw::DiskBTree> tree;
  ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), c.treeOpen);
  if (c.treeOpen != kOk) return;

  rw::Status first = kOk;
  // Keeps the first error only, since one damage can make later calls fail in other ways.
  auto note = [&first](rw::Status status) {
    if (first == kOk && rw::isError(status)) first = status;
  };
  note(tree->walk([](std::string_view, std::int32_t) {}));
  for (int i = 0; i < kKeys; ++i) {
    std::int32_t value = 0;
    note(tree->find(keyName(i), &value));
  }
  std::vector<std::uint8_t> record;
  note(file->read(layout.record, &record));
  rw::Offset big = rw::kNoOffset;
  // None of the 4-byte free blocks can hold 300 bytes, so the search has to go on round the ring
  // and meets the second node. That is how a broken node there, or one linked to itself, comes to
  // light.
  note(file->allocate(300, &big));
  note(tree->insert("id.new", 0));
  // The root's key is replaced by its successor, the smallest key under the second child, so this
  // reaches the leaf that successor_in_an_empty_leaf has emptied.
  note(tree->remove(layout.rootKey));
  note(tree->remove(keyName(7)));
  EXPECT_EQ(first, c.firstError);
}

INSTANTIATE_TEST_SUITE_P(Damage, CorruptFileTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CorruptFile, InfoRecordOfAnotherVersionIsNotUsedAndTheTreeStartsEmpty) {
  rwtest::TestDir dir;
  const std::string path = dir.path("map.dat");
  writeSample(path);
  Bytes bytes = rwtest::FileImage::load(path).bytes();
  // Unlike a wrong key length, which gives kMismatch, another version number lets open() succeed
  // with an empty tree.
  setWord(bytes, 284 + 8, 511);
  writeFile(path, bytes);
  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(path, &file), kOk);
  std::unique_ptr<rw::DiskBTree> tree;
  ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), kOk);
  EXPECT_EQ(tree->entries(), 0);
  EXPECT_EQ(tree->root(), rw::kNoOffset);
  std::int32_t value = 0;
  EXPECT_EQ(tree->find(keyName(3), &value), rw::Status::kNotFound);
  EXPECT_EQ(tree->insert(keyName(3), 44), kOk);
  EXPECT_EQ(tree->close(), kOk);
  // Closing wrote a record of our own version over it.
  EXPECT_EQ(rwtest::FileImage::load(path).word(284 + 8), 512);
}

struct ShortFile {
  const char *name;
  std::size_t size;
  rw::Status status;
};

// A new file has 280 bytes: 12 of header words and a ring node of 268. The 279-byte case is one
// byte short of that.
TEST(CorruptFile, ShortFilesAreTruncatedAndAnEmptyOneIsMadeNew) {
  const ShortFile cases[] = {
      {"empty", 0, kOk}, {"one_byte", 1, kTruncated}, {"header_only", 12, kTruncated}, {"one_short", 279, kTruncated}};
  for (const ShortFile &c : cases) {
    rwtest::TestDir dir;
    const std::string path = dir.path("map.dat");
    Bytes bytes(c.size, 0);
    // The header words are made valid so that the length is the only thing wrong. A file of 12
    // bytes has just enough room for the three.
    if (c.size >= 12) {
      setWord(bytes, 0, -1);
      setWord(bytes, 4, 280);
      setWord(bytes, 8, 268);
    }
    writeFile(path, bytes);
    std::unique_ptr<rw::BlockFile> file;
    EXPECT_EQ(rw::BlockFile::open(path, &file), c.status) << c.name;
    EXPECT_EQ(std::filesystem::file_size(path), c.status == kOk ? 280u : c.size) << c.name;
  }
}

TEST(CorruptFile, TreeParametersOutOfReasonAreRefused) {
  rwtest::TestDir dir;
  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(dir.path("map.dat"), &file), kOk);
  const auto with = [](auto change) {
    rw::BTreeOptions options;
    change(options);
    return options;
  };
  // In the last entry a node of 200000 keys of 100000 bytes would take 20 billion bytes, far above
  // what a 32-bit size can hold.
  const rw::BTreeOptions refused[] = {
      with([](rw::BTreeOptions &o) { o.keyLength = 0; }),
      with([](rw::BTreeOptions &o) { o.halfOrder = 0; }),
      with([](rw::BTreeOptions &o) { o.minimumFill = 0; }),
      with([](rw::BTreeOptions &o) { o.cacheBlocks = -1; }),
      with([](rw::BTreeOptions &o) { o.halfOrder = 100000; o.keyLength = 100000; }),
  };
  for (const rw::BTreeOptions &options : refused) {
    std::unique_ptr<rw::DiskBTree> tree;
    EXPECT_EQ(rw::DiskBTree::open(*file, options, &tree), rw::Status::kBadArgument);
  }
  EXPECT_EQ(file->startBlock(), rw::kNoOffset) << "a refused tree allocates nothing";
}

}  // namespace
