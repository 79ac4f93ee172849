// The free list: how freed blocks merge, how allocations cut or take whole
// entries, when the end of data moves, and how nodes join and leave the ring.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file_image.h"
#include "rw/block_file.h"
#include "test_dir.h"

namespace {

using Entries = std::vector<std::pair<std::int32_t, std::int32_t>>;

class FreeListTest : public ::testing::Test {
 protected:
  void SetUp() override { reopen(); }

  void reopen() {
    file_.reset();
    ASSERT_EQ(rw::BlockFile::open(path_, &file_), rw::Status::kOk);
  }

  rw::Offset allocate(std::int32_t bytes) {
    rw::Offset at = rw::kNoOffset;
    EXPECT_EQ(file_->allocate(bytes, &at), rw::Status::kOk);
    return at;
  }

  // The ring as the file holds it, checked by the tests' own reader.
  std::vector<rwtest::FreeNodeImage> ring() {
    rwtest::FileImage image = rwtest::FileImage::load(path_);
    std::vector<rwtest::FreeNodeImage> nodes = image.ring();
    EXPECT_EQ(image.problems(), "");
    EXPECT_EQ(image.endOfData(), file_->endOfData());
    return nodes;
  }

  std::int32_t sizeWord(rw::Offset data) { return rwtest::FileImage::load(path_).word(data - 4); }

  rwtest::TestDir dir_;
  std::string path_ = dir_.path("blocks.dat");
  std::unique_ptr<rw::BlockFile> file_;
};

struct Step {
  enum Kind { kFree, kAllocate } kind;
  int argument;                // block number to free, or data bytes to allocate
  rw::Offset expectedData;     // allocations: where the data lands
  std::int32_t expectedBlock;  // allocations: the size word written
};

Step freeBlock(int number) { return {Step::kFree, number, 0, 0}; }
Step allocate(int bytes, rw::Offset data, std::int32_t block) { return {Step::kAllocate, bytes, data, block}; }

struct FreeCase {
  const char *name;
  std::vector<Step> steps;
  Entries entries;  // of the node at 12 afterwards
  rw::Offset endOfData;
};

// After the start block (280..324) come five blocks of 16 bytes:
// 0 at 324, 1 at 340, 2 at 356, 3 at 372 and 4 at 388; data ends at 404.
const FreeCase kFreeCases[] = {
    {"merge_left", {freeBlock(1), freeBlock(2)}, {{340, 32}}, 404},
    {"merge_right", {freeBlock(2), freeBlock(1)}, {{340, 32}}, 404},
    {"merge_both_sides", {freeBlock(1), freeBlock(3), freeBlock(2)}, {{340, 48}}, 404},
    {"apart_entries_ascend", {freeBlock(3), freeBlock(1)}, {{340, 16}, {372, 16}}, 404},
    {"first_block_after_start", {freeBlock(0)}, {{324, 16}}, 404},
    {"cut_from_entry", {freeBlock(1), freeBlock(2), allocate(8, 344, 12)}, {{352, 20}}, 404},
    {"whole_entry_take", {freeBlock(1), allocate(8, 344, 16)}, {}, 404},
    {"remainder_of_8_stays", {freeBlock(1), freeBlock(2), allocate(20, 344, 24)}, {{364, 8}}, 404},
    {"first_fit_in_order", {freeBlock(3), freeBlock(1), allocate(12, 344, 16)}, {{372, 16}}, 404},
    {"no_fit_goes_to_end", {freeBlock(1), allocate(20, 408, 24)}, {{340, 16}}, 428},
    {"zero_bytes_take_a_word", {allocate(0, 408, 4)}, {}, 408},
    {"last_block_shrinks_end", {freeBlock(4)}, {}, 388},
    {"shrink_leaves_earlier_entry", {freeBlock(3), freeBlock(4)}, {{372, 16}}, 388},
    {"end_of_data_reused", {freeBlock(4), allocate(12, 392, 16)}, {}, 404},
};

void PrintTo(const FreeCase &c, std::ostream *out) { *out << c.name; }

class FreeListCase : public FreeListTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreeListCase, LeavesTheExpectedEntries) {
  const FreeCase &c = GetParam();
  ASSERT_EQ(allocate(40), 284);
  std::vector<rw::Offset> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(allocate(12));
  ASSERT_EQ(blocks.back(), 392);
  for (const Step &step : c.steps) {
    if (step.kind == Step::kFree) {
      ASSERT_EQ(file_->deallocate(blocks[step.argument]), rw::Status::kOk);
      continue;
    }
    rw::Offset at = allocate(step.argument);
    EXPECT_EQ(at, step.expectedData);
    EXPECT_EQ(sizeWord(at), step.expectedBlock);
    std::int32_t dataBytes = 0;
    EXPECT_EQ(file_->dataSize(at, &dataBytes), rw::Status::kOk);
    EXPECT_EQ(dataBytes, step.expectedBlock - 4);
  }
  std::vector<rwtest::FreeNodeImage> nodes = ring();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].entries, c.entries);
  EXPECT_EQ(file_->endOfData(), c.endOfData);
  // The same state comes back from the file.
  reopen();
  EXPECT_EQ(file_->endOfData(), c.endOfData);
  EXPECT_EQ(file_->startBlock(), 284);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeListCase, ::testing::ValuesIn(kFreeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Frees `count` blocks of `victimBytes` data, each kept apart from the next
// by a spacer of 4 data bytes, so that no two merge. Returns the victims.
std::vector<rw::Offset> apartBlocks(rw::BlockFile &file, int count, std::int32_t victimBytes) {
  std::vector<rw::Offset> victims;
  for (int i = 0; i < count; ++i) {
    rw::Offset victim = rw::kNoOffset, spacer = rw::kNoOffset;
    EXPECT_EQ(file.allocate(victimBytes, &victim), rw::Status::kOk);
    EXPECT_EQ(file.allocate(4, &spacer), rw::Status::kOk);
    victims.push_back(victim);
  }
  return victims;
}

TEST_F(FreeListTest, ThirtyThirdEntryMakesANewNodeAfterTheNodeInHand) {
  allocate(40);
  std::vector<rw::Offset> victims = apartBlocks(*file_, 33, 4);
  const rw::Offset end = file_->endOfData();
  for (rw::Offset victim : victims) ASSERT_EQ(file_->deallocate(victim), rw::Status::kOk);
  std::vector<rwtest::FreeNodeImage> nodes = ring();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].entries.size(), 32u);
  // No entry of 8 bytes holds a node: the node goes to the end of data.
  EXPECT_EQ(nodes[0].next, end);
  EXPECT_EQ(nodes[1].at, end);
  EXPECT_EQ(nodes[1].next, 12);
  EXPECT_EQ(nodes[1].entries, (Entries{{victims[32] - 4, 8}}));
  EXPECT_EQ(file_->endOfData(), end + 268);
  reopen();
  EXPECT_EQ(ring().size(), 2u);
}

TEST_F(FreeListTest, EmptiedNodeLeavesTheRingAndItsBlockIsFreed) {
  allocate(40);
  std::vector<rw::Offset> victims = apartBlocks(*file_, 33, 4);
  const rw::Offset end = file_->endOfData();
  for (rw::Offset victim : victims) ASSERT_EQ(file_->deallocate(victim), rw::Status::kOk);
  // The node in hand is the new one: its single entry serves first.
  EXPECT_EQ(allocate(4), victims[32]);
  std::vector<rwtest::FreeNodeImage> nodes = ring();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].next, 12);
  EXPECT_EQ(nodes[0].entries.size(), 32u);
  // The node was the last block: the end of data goes back.
  EXPECT_EQ(file_->endOfData(), end);
}

TEST_F(FreeListTest, EmptiedNodeAtTwelveTakesOverTheNextNode) {
  allocate(40);
  // 32 blocks of 16 bytes fill the node at 12; the 33rd, of 8 bytes, starts
  // a second node that cannot serve 16-byte requests.
  std::vector<rw::Offset> large = apartBlocks(*file_, 32, 12);
  std::vector<rw::Offset> small = apartBlocks(*file_, 1, 4);
  const rw::Offset end = file_->endOfData();
  for (rw::Offset victim : large) ASSERT_EQ(file_->deallocate(victim), rw::Status::kOk);
  ASSERT_EQ(file_->deallocate(small[0]), rw::Status::kOk);
  ASSERT_EQ(ring().size(), 2u);
  for (rw::Offset victim : large) EXPECT_EQ(allocate(12), victim);
  std::vector<rwtest::FreeNodeImage> nodes = ring();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].at, 12);
  EXPECT_EQ(nodes[0].next, 12);
  EXPECT_EQ(nodes[0].entries, (Entries{{small[0] - 4, 8}}));
  EXPECT_EQ(file_->endOfData(), end);
}

TEST_F(FreeListTest, ManyNodesKeepTheRingSound) {
  allocate(40);
  std::vector<rw::Offset> victims = apartBlocks(*file_, 200, 8);
  for (std::size_t i = 0; i < victims.size(); i += 2) ASSERT_EQ(file_->deallocate(victims[i]), rw::Status::kOk);
  for (std::size_t i = 1; i < victims.size(); i += 2) ASSERT_EQ(file_->deallocate(victims[i]), rw::Status::kOk);
  std::vector<rwtest::FreeNodeImage> nodes = ring();
  std::size_t entries = 0;
  for (const auto &node : nodes) entries += node.entries.size();
  // No two victims touch: 200 entries in six full nodes and a seventh.
  EXPECT_EQ(nodes.size(), 7u);
  EXPECT_EQ(entries, 200u);
  rwtest::FileImage image = rwtest::FileImage::load(path_);
  image.ring();
  image.checkSpace({280}, {});
  EXPECT_EQ(image.problems(), "");
}

struct RefusedFree {
  const char *name;
  rw::Offset data;
  rw::Status status;
};

TEST_F(FreeListTest, RefusesWhatIsNoBlockAndNeverFreesTheStartBlock) {
  ASSERT_EQ(allocate(40), 284);
  const rw::Offset block = allocate(12);
  allocate(12);
  const RefusedFree cases[] = {
      {"none", rw::kNoOffset, rw::Status::kOk},
      {"start_block", 284, rw::Status::kOk},
      {"inside_header", 8, rw::Status::kBadArgument},
      {"most_negative", INT32_MIN, rw::Status::kBadArgument},
      {"not_aligned", block + 2, rw::Status::kBadArgument},
      {"past_end", file_->endOfData() + 64, rw::Status::kBadArgument},
      {"inside_a_block", block + 4, rw::Status::kCorrupt},
  };
  for (const RefusedFree &c : cases) {
    const rw::Offset end = file_->endOfData();
    EXPECT_EQ(file_->deallocate(c.data), c.status) << c.name;
    std::vector<std::uint8_t> bytes;
    if (c.status != rw::Status::kOk) {
      EXPECT_EQ(file_->read(c.data, &bytes), c.status) << c.name;
    }
    EXPECT_EQ(file_->endOfData(), end) << c.name;
    EXPECT_TRUE(ring()[0].entries.empty()) << c.name;
  }
}

TEST_F(FreeListTest, SecondFreeOfABlockIsRefused) {
  allocate(40);
  const rw::Offset block = allocate(12);
  allocate(12);
  ASSERT_EQ(file_->deallocate(block), rw::Status::kOk);
  EXPECT_EQ(file_->deallocate(block), rw::Status::kBadArgument);
  EXPECT_EQ(ring()[0].entries, (Entries{{block - 4, 16}}));
}

TEST_F(FreeListTest, DataReadsAndWritesStayInsideTheirBlock) {
  allocate(40);
  const rw::Offset block = allocate(10);  // a block of 16: 12 data bytes
  const std::string text = "twelve bytes";
  EXPECT_EQ(file_->write(block, text.data(), 12), rw::Status::kOk);
  EXPECT_EQ(file_->write(block, "thirteen byte", 13), rw::Status::kBadArgument);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(file_->read(block, &back), rw::Status::kOk);
  EXPECT_EQ(std::string(back.begin(), back.end()), text);
  rw::Offset none = rw::kNoOffset;
  EXPECT_EQ(file_->allocate(-1, &none), rw::Status::kBadArgument);
}

}  // namespace
