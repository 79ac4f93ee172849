// The worked example of an object map: a new map receives the record of a
// box with two lanports, and reading the box back consumes the record.
// Every byte of the file is written out here by hand from the format.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file_image.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"
#include "test_dir.h"

namespace {

using rwtest::Bytes;
using rwtest::FileImage;

struct Triplet {
  std::string statement, name, value;
};

// Three of the six triplets add an object, and their values are the keys under which the record is
// filed.
const std::vector<Triplet> kBoxRecord = {
    {"add-object", "nvl_box", "box.17"},          {"attribute", "name", "FS1"},
    {"add-object", "nvl_lanport", "port.17.1"},   {"attribute", "nvl_contain", "box.17"},
    {"add-object", "nvl_lanport", "port.17.2"},   {"attribute", "nvl_contain", "box.17"},
};

// The record as the map stores it: a count, then each string as its length
// and its characters.
Bytes chainRecord(const std::vector<Triplet> &triplets) {
  // The first triplet takes 4 + 10, 4 + 7 and 4 + 6 bytes, 35 in all.
  Bytes record;
  record.word(static_cast<std::int32_t>(triplets.size()));
  for (const Triplet &t : triplets)
    for (const std::string *s : {&t.statement, &t.name, &t.value})
      record.word(static_cast<std::int32_t>(s->size())).text(*s);
  return record;
}

// Reads a record back the same way, refusing lengths past its end.
bool parseRecord(const std::vector<std::uint8_t> &bytes, std::vector<Triplet> *out) {
  // FileImage serves here only as a bounds-checked reader of big-endian words.
  FileImage image(bytes);
  std::int64_t at = 0;
  auto text = [&](std::string *s) {
    const std::int32_t length = image.word(at);
    // A length word past the end reads as 0x7fffffff and is refused by the same test. On refusal
    // the caller keeps the triplets parsed so far.
    if (length < 0 || at + 4 + length > static_cast<std::int64_t>(bytes.size())) return false;
    s->assign(reinterpret_cast<const char *>(bytes.data() + at + 4), length);
    at += 4 + length;
    return true;
  };
  const std::int32_t count = image.word(0);
  at = 4;
  for (std::int32_t i = 0; i < count; ++i) {
    Triplet t;
    if (!text(&t.statement) || !text(&t.name) || !text(&t.value)) return false;
    out->push_back(t);
  }
  // Bytes after the last triplet are ignored, which matters because a block can be longer than its
  // record.
  return true;
}

// Fills the 280 bytes before the first block: three header words, then a node with the magic half,
// no entries and a next link to itself at 12.
Bytes headerAndEmptyNode(std::int32_t start, std::int32_t end) {
  Bytes b;
  b.word(start).word(end).word(268);
  b.half(0x1235).half(0).words(32, 0).words(32, 0).word(0).word(12);
  return b;
}

// The block spans 280 to 324 and its data starts at 284. Root, version, key count, key length,
// half order and minimum fill stand where FileImage::tree reads them; a root of -1 means an empty
// tree.
Bytes infoBlock(std::int32_t root, std::int32_t entries) {
  Bytes b;
  b.word(44);  // block size: 40 data bytes and the size word
  b.word(root).word(-1).word(512).word(entries).word(16).word(10).word(10).word(-1).word(0).word(0);
  return b;
}

// Clamped, so a file that is too short fails the comparison instead of being read past its end.
std::vector<std::uint8_t> prefix(const std::vector<std::uint8_t> &bytes, std::size_t length) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::min(length, bytes.size()));
}

TEST(GoldenLayout, NewMapHoldsHeaderAndEmptyNodeOnly) {
  rwtest::TestDir dir;
  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(dir.path("new.dat"), &file), rw::Status::kOk);
  // With no start block yet the start word is -1, and the data ends right after the node.
  EXPECT_EQ(FileImage::load(dir.path("new.dat")).bytes(), headerAndEmptyNode(-1, 280).get());
}

TEST(GoldenLayout, BoxWithTwoLanportsIsStoredAndConsumed) {
  rwtest::TestDir dir;
  const std::string path = dir.path("127.0.23.1.dat");
  const Bytes record = chainRecord(kBoxRecord);
  // The count and 18 length words take 76 bytes, the characters 151.
  ASSERT_EQ(record.size(), 227u);
  {
    std::unique_ptr<rw::BlockFile> file;
    ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
    std::unique_ptr<rw::DiskBTree> tree;
    ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), rw::Status::kOk);
    EXPECT_EQ(tree->infoOffset(), 284);
    rw::Offset at = rw::kNoOffset;
    ASSERT_EQ(file->allocate(static_cast<std::int32_t>(record.size()), &at), rw::Status::kOk);
    // The info block ends at 324, where the record's block begins with its size word.
    ASSERT_EQ(at, 328);
    ASSERT_EQ(file->write(at, record.get().data(), record.size()), rw::Status::kOk);
    // All three identifiers lead to the same record, so it is stored once.
    for (const char *id : {"box.17", "port.17.1", "port.17.2"}) EXPECT_EQ(tree->insert(id, at), rw::Status::kOk);
    EXPECT_EQ(tree->close(), rw::Status::kOk);
  }

  Bytes whole;
  whole.append(headerAndEmptyNode(284, 1048)).append(infoBlock(560, 3));
  // 227 bytes and the size word make 231, rounded up to 232; the one spare byte is zero.
  whole.word(232).append(record).zeros(1);
  // A leaf root of half order 10: 21 children of -1, then 20 value slots and 20 key slots with
  // three of each in use. The block runs from 556 to 1048.
  whole.word(492).word(3).words(21, -1).words(3, 328).words(17, 0);
  whole.padded("box.17", 16).padded("port.17.1", 16).padded("port.17.2", 16).zeros(17 * 16);
  ASSERT_EQ(whole.size(), 1048u);
  FileImage stored = FileImage::load(path);
  EXPECT_EQ(stored.bytes(), whole.get());

  // The tests' own reader sees the same tree.
  rwtest::TreeImage tree = stored.tree(284, {16, 10, 10});
  stored.ring();
  // The info block, the record and the node join without a gap: 280 to 324, 324 to 556, 556 to
  // 1048. The complete check therefore finds no leak, and the free list has nothing to add.
  stored.checkSpace({280, 324}, {tree}, true);
  EXPECT_EQ(stored.problems(), "");
  ASSERT_EQ(tree.keys.size(), 3u);
  EXPECT_EQ(tree.nodeBlocks, std::vector<std::int32_t>{556});

  {
    std::unique_ptr<rw::BlockFile> file;
    ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
    std::unique_ptr<rw::DiskBTree> map;
    ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &map), rw::Status::kOk);
    EXPECT_EQ(map->entries(), 3);
    std::int32_t value = 0;
    ASSERT_EQ(map->find("port.17.2", &value), rw::Status::kOk);
    ASSERT_EQ(value, 328);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(file->read(value, &bytes), rw::Status::kOk);
    EXPECT_EQ(bytes.size(), 228u);  // the block's data, one byte more than the record
    std::vector<Triplet> back;
    ASSERT_TRUE(parseRecord(bytes, &back));
    ASSERT_EQ(back.size(), kBoxRecord.size());
    // Attribute triplets are skipped: their values are no keys of their own, and box.17 would be
    // removed a second time.
    for (const Triplet &t : back) {
      if (t.statement != "add-object") continue;
      EXPECT_EQ(map->remove(t.value), rw::Status::kOk) << t.value;
    }
    EXPECT_EQ(map->root(), rw::kNoOffset);
    // Removing the last key frees the root's block. It was the last in the file, so the end of
    // data falls from 1048 to 556.
    EXPECT_EQ(file->endOfData(), 556);
    // The record goes only after its three keys, so no key is left pointing at a freed block. Its
    // block is now the last one, and the end falls to 324.
    ASSERT_EQ(file->deallocate(value), rw::Status::kOk);
    EXPECT_EQ(file->endOfData(), 324);
    EXPECT_EQ(map->close(), rw::Status::kOk);
  }

  Bytes consumed;
  consumed.append(headerAndEmptyNode(284, 324)).append(infoBlock(-1, 0));
  // Only the bytes up to the end of data are compared; what may follow them is left open. Both
  // freed blocks lay at the end, so the free-list node is empty again.
  EXPECT_EQ(prefix(FileImage::load(path).bytes(), 324), consumed.get());
}

TEST(GoldenLayout, AskingForAnAbsentIdentifierChangesNothing) {
  rwtest::TestDir dir;
  const std::string path = dir.path("map.dat");
  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
  std::unique_ptr<rw::DiskBTree> tree;
  ASSERT_EQ(rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree), rw::Status::kOk);
  // The value is just a number to the tree; no record is allocated at 328 here.
  ASSERT_EQ(tree->insert("box.17", 328), rw::Status::kOk);
  const std::vector<std::uint8_t> before = FileImage::load(path).bytes();
  std::int32_t value = 0;
  EXPECT_EQ(tree->find("box.99", &value), rw::Status::kNotFound);
  EXPECT_EQ(tree->remove("box.99"), rw::Status::kNotFound);
  // Comparing the whole file shows that neither the failed search nor the failed removal rewrote a
  // node or the info record with other bytes.
  EXPECT_EQ(FileImage::load(path).bytes(), before);
}

}  // namespace
