// The disk B-tree against std::map: thousands of random inserts, finds and
// removes, each tree's record blocks allocated and freed beside it, with a
// walk of the file by the tests' own reader (key order, fill, depth, key
// count, free list, no overlapping blocks) and a close and reopen now and then.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "file_image.h"
#include "rw/big_endian.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"
#include "test_dir.h"

namespace {

// Operations go to both a disk tree and a std::map, and the two must agree on status and value
// and, at checkpoints, on the whole content. insert() and remove() also allocate and free a record
// block for a key, so that the use of space can be checked against the model. checkFile() reads
// the file with the tests' own reader, while reopen() drops the objects and finds the trees again
// through the start block. The vectors trees_, infos_ and models_ share one index, the tree
// number.
struct ModelConfig {
  const char *name;
  int keyLength;
  int halfOrder;
  int minimumFill;
  rw::KeyOrder order;
  int trees;  // more than one: an offset block first, then trees made with kCreate
  int operations;
  // In four of the five configurations this is above keyLength, so some keys are cut and different
  // ones can become the same stored key.
  std::size_t longestKey;
  // The bytes configuration passes a length of 5, because its alphabet begins with NUL and would
  // otherwise be taken as empty.
  std::string alphabet;
};

const ModelConfig kConfigs[] = {
    {"object_map", 16, 10, 10, rw::KeyOrder::kText, 1, 8000, 20, "0123456789:abc"},
    {"address_index", 40, 10, 10, rw::KeyOrder::kText, 3, 8000, 44, "0123456789.:AF"},
    {"small_order_bytes", 6, 2, 2, rw::KeyOrder::kBytes, 1, 5000, 8, std::string("\0\1ab\xff", 5)},
    {"low_minimum_fill", 12, 3, 1, rw::KeyOrder::kText, 2, 5000, 14, "xyz019"},
    {"minimum_above_half_order", 10, 2, 7, rw::KeyOrder::kText, 1, 3000, 10, "pq0"},
};

void PrintTo(const ModelConfig &c, std::ostream *out) { *out << c.name; }

class BTreeModelTest : public ::testing::TestWithParam<ModelConfig> {
 protected:
  void SetUp() override {
    const ModelConfig &c = GetParam();
    options_.keyLength = c.keyLength;
    options_.halfOrder = c.halfOrder;
    options_.minimumFill = c.minimumFill;
    options_.order = c.order;
    models_.resize(c.trees);
    ASSERT_EQ(rw::BlockFile::open(path_, &file_), rw::Status::kOk);
    // A single tree opened in a new file has its info record in the start block, so no offset
    // block is needed.
    if (c.trees == 1) {
      trees_.emplace_back();
      ASSERT_EQ(rw::DiskBTree::open(*file_, options_, &trees_.back()), rw::Status::kOk);
      infos_.push_back(trees_.back()->infoOffset());
      return;
    }
    rw::Offset offsets = rw::kNoOffset;
    // This must be the first allocation, since reopen() expects the offset block to be the start
    // block. Three trees take 12 bytes.
    ASSERT_EQ(file_->allocate(4 * c.trees, &offsets), rw::Status::kOk);
    rw::BTreeOptions create = options_;
    // kCreate gives each tree its own info record; without it the tree would be looked for in the
    // start block, which here holds offsets.
    create.createMode = rw::CreateMode::kCreate;
    std::vector<std::uint8_t> words(4 * c.trees);
    for (int i = 0; i < c.trees; ++i) {
      trees_.emplace_back();
      ASSERT_EQ(rw::DiskBTree::open(*file_, create, &trees_.back()), rw::Status::kOk);
      infos_.push_back(trees_.back()->infoOffset());
      rw::storeInt32(words.data() + 4 * i, infos_.back());
    }
    ASSERT_EQ(file_->write(offsets, words.data(), words.size()), rw::Status::kOk);
  }

  // Closes everything and opens it again the way a later run would: trees at
  // the offsets kept in the start block.
  void reopen() {
    for (auto &tree : trees_) ASSERT_EQ(tree->close(), rw::Status::kOk);
    trees_.clear();
    file_.reset();
    ASSERT_EQ(rw::BlockFile::open(path_, &file_), rw::Status::kOk);
    std::vector<rw::Offset> infos = {file_->startBlock()};
    if (GetParam().trees > 1) {
      std::vector<std::uint8_t> words;
      ASSERT_EQ(file_->read(file_->startBlock(), &words), rw::Status::kOk);
      infos.clear();
      for (int i = 0; i < GetParam().trees; ++i) infos.push_back(rw::loadInt32(words.data() + 4 * i));
    }
    ASSERT_EQ(infos, infos_);
    for (std::size_t i = 0; i < infos.size(); ++i) {
      rw::BTreeOptions reuse = options_;
      reuse.infoOffset = infos[i];
      trees_.emplace_back();
      ASSERT_EQ(rw::DiskBTree::open(*file_, reuse, &trees_.back()), rw::Status::kOk);
      EXPECT_EQ(trees_.back()->entries(), static_cast<std::int32_t>(models_[i].size()));
    }
  }

  // The key as the tree keeps it and hands it back.
  std::string stored(const std::string &key) const {
    const std::size_t k = static_cast<std::size_t>(options_.keyLength);
    // find() gives npos when there is no NUL, so min() then picks k: with k = 16 a key of 20
    // characters keeps 16.
    if (options_.order == rw::KeyOrder::kText) return key.substr(0, std::min(key.find('\0'), k));
    std::string bytes = key.substr(0, k);
    bytes.resize(k, '\0');
    return bytes;
  }

  // The length may be 0, so the empty key is tried too. mt19937 gives the same numbers everywhere,
  // but the distributions may turn them into other keys with another standard library.
  std::string randomKey(std::mt19937 &random) {
    const ModelConfig &c = GetParam();
    std::uniform_int_distribution<std::size_t> length(0, c.longestKey);
    std::uniform_int_distribution<std::size_t> letter(0, c.alphabet.size() - 1);
    std::string key(length(random), ' ');
    for (char &ch : key) ch = c.alphabet[letter(random)];
    return key;
  }

  void insert(std::size_t t, const std::string &key, std::mt19937 &random) {
    rw::Offset record = rw::kNoOffset;
    // The block is taken before the insertion because its offset is the value stored. A duplicate
    // hands it back, and the model keeps the older record.
    ASSERT_EQ(file_->allocate(static_cast<std::int32_t>(random() % 90), &record), rw::Status::kOk);
    const rw::Status status = trees_[t]->insert(key, record);
    auto &model = models_[t];
    if (model.count(stored(key)) != 0) {
      EXPECT_EQ(status, rw::Status::kDuplicate);
      ASSERT_EQ(file_->deallocate(record), rw::Status::kOk);
      return;
    }
    ASSERT_EQ(status, rw::Status::kOk);
    model[stored(key)] = record;
  }

  void remove(std::size_t t, const std::string &key) {
    auto &model = models_[t];
    auto it = model.find(stored(key));
    std::int32_t value = 0;
    if (it == model.end()) {
      EXPECT_EQ(trees_[t]->find(key, &value), rw::Status::kNotFound);
      EXPECT_EQ(trees_[t]->remove(key), rw::Status::kNotFound);
      return;
    }
    ASSERT_EQ(trees_[t]->find(key, &value), rw::Status::kOk);
    EXPECT_EQ(value, it->second);
    ASSERT_EQ(trees_[t]->remove(key), rw::Status::kOk);
    ASSERT_EQ(file_->deallocate(value), rw::Status::kOk);
    // key may refer to the map's own entry, as in the last loop of the test, so the erase comes
    // after the last use of it.
    model.erase(it);
  }

  // Some key of the tree's model, or a fresh one when it is empty.
  std::string someKey(std::size_t t, std::mt19937 &random) {
    auto &model = models_[t];
    if (model.empty()) return randomKey(random);
    auto it = model.begin();
    std::advance(it, random() % model.size());
    return it->first;
  }

  void checkFile() {
    rwtest::FileImage image = rwtest::FileImage::load(path_);
    image.ring();
    std::vector<rwtest::TreeImage> trees;
    // Blocks are listed by their size word, 4 bytes before the data. With one tree the info record
    // is the start block and is not added a second time.
    std::vector<std::int32_t> blocks = {file_->startBlock() - 4};
    for (std::size_t t = 0; t < trees_.size(); ++t) {
      trees.push_back(image.tree(infos_[t], {options_.keyLength, options_.halfOrder, options_.minimumFill}));
      if (infos_[t] != file_->startBlock()) blocks.push_back(infos_[t] - 4);
      std::map<std::string, std::int32_t> onDisk;
      for (const auto &[key, value] : trees.back().keys) onDisk[stored(key)] = value;
      EXPECT_EQ(onDisk, models_[t]) << "tree " << t;
      EXPECT_EQ(trees_[t]->entries(), static_cast<std::int32_t>(models_[t].size()));
      for (const auto &entry : models_[t]) blocks.push_back(entry.second - 4);
    }
    image.checkSpace(blocks, trees, true);
    EXPECT_EQ(image.problems(), "");
  }

  void checkWalk(std::size_t t) {
    using Pairs = std::vector<std::pair<std::string, std::int32_t>>;
    Pairs walked;
    ASSERT_EQ(trees_[t]->walk([&](std::string_view key, std::int32_t value) { walked.emplace_back(key, value); }),
              rw::Status::kOk);
    // std::map orders strings by unsigned bytes, so this compares the order of the walk as well as
    // its pairs.
    EXPECT_EQ(walked, Pairs(models_[t].begin(), models_[t].end()));
  }

  rwtest::TestDir dir_;
  std::string path_ = dir_.path("model.dat");
  rw::BTreeOptions options_;
  std::unique_ptr<rw::BlockFile> file_;
  // Declared after file_, so the trees are destroyed before it.
  std::vector<std::unique_ptr<rw::DiskBTree>> trees_;
  std::vector<rw::Offset> infos_;
  std::vector<std::map<std::string, std::int32_t>> models_;
};

TEST_P(BTreeModelTest, MatchesStdMapThroughGrowthShrinkAndReopen) {
  const ModelConfig &c = GetParam();
  std::mt19937 random(20261226);
  for (int op = 0; op < c.operations; ++op) {
    const std::size_t t = random() % trees_.size();
    // The first half grows the trees, the second half shrinks them.
    const int insertShare = op < c.operations / 2 ? 65 : 30;
    // Out of 100 rolls about 65 insert, 25 remove and 10 only find in the first half; in the
    // second it is 30, 60 and 10.
    const int roll = static_cast<int>(random() % 100);
    if (roll < insertShare) {
      insert(t, randomKey(random), random);
    } else if (roll < 90) {
      remove(t, random() % 4 == 0 ? randomKey(random) : someKey(t, random));
    } else {
      std::int32_t value = 0;
      const std::string key = randomKey(random);
      EXPECT_EQ(trees_[t]->find(key, &value), models_[t].count(stored(key)) ? rw::Status::kOk : rw::Status::kNotFound);
    }
    // An ASSERT inside insert() or remove() leaves only that function, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    if (op % 500 == 499) checkFile();
    if (op % 2000 == 1999) reopen();
    if (HasFailure()) return;
  }
  for (std::size_t t = 0; t < trees_.size(); ++t) checkWalk(t);
  reopen();
  checkFile();
  for (std::size_t t = 0; t < trees_.size(); ++t) {
    while (!models_[t].empty() && !HasFailure()) remove(t, models_[t].begin()->first);
    // An emptied tree has no root node, so the last check is left with the start block, the info
    // records and free space to account for.
    EXPECT_EQ(trees_[t]->root(), rw::kNoOffset);
  }
  checkFile();
}

INSTANTIATE_TEST_SUITE_P(Configs, BTreeModelTest, ::testing::ValuesIn(kConfigs),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
