// A disk B-tree inside a block file: fixed-length keys, one 32-bit value per
// key, nodes as blocks of the file and a 40-byte info record (root, key
// count, parameters). Every changed node is written at once; a small cache
// of nodes only spares reads. close() writes the info record.
//
//   rw::BTreeOptions options;              // 10 cached nodes, keys of 16, text order,
//                                          // half order 10, minimum fill 10
//   std::unique_ptr<rw::DiskBTree> tree;   // on the file's start block
//   if (rw::DiskBTree::open(*file, options, &tree) != rw::Status::kOk) ...
//   tree->insert("0001:0002:0003", record);   // kDuplicate: the old value stays
//   std::int32_t value;
//   if (tree->find(id, &value) == rw::Status::kOk) ...
//   tree->remove(id);                      // kNotFound when absent
//   tree->close();
//
// Several trees may share one file (give each its own info offset, or
// kCreate for a new one); the file must outlive them.
//
// Nodes are written so that a process killed between two writes leaves
// every finished insertion and removal in place; opening a tree reads each
// node once and mends what such a kill left, and a damaged
// node shows there as kCorrupt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rw/block_file.h"
#include "rw/status.h"

namespace rw {

enum class CreateMode {
  kAutoCreate,  // open the info record at the offset; make one when there is none yet
  kCreate,      // always make a new, empty tree with an info record of its own
};

enum class KeyOrder {
  kText,   // keys are texts of at most the key length, ending at a NUL
  kBytes,  // keys are raw bytes over the whole key length
};

struct BTreeOptions {
  int cacheBlocks = 10;
  CreateMode createMode = CreateMode::kAutoCreate;
  int keyLength = 16;
  KeyOrder order = KeyOrder::kText;
  // kNoOffset: the info record is the file's start block (made on first use).
  Offset infoOffset = kNoOffset;
  int halfOrder = 10;    // a node holds at most twice this many keys
  int minimumFill = 10;  // at least 1; cut to the half order
};

class BTreeNode;
class KeyRange;
class NodeCache;
class NodeShape;

class DiskBTree {
 public:
  // Opens (or, per the create mode, makes) the tree. A tree on disk whose
  // parameters differ from the options gives kMismatch; an info record of an
  // unknown version is not used and the tree starts empty. The key count is
  // taken from the nodes themselves.
  static Status open(BlockFile &file, const BTreeOptions &options, std::unique_ptr<DiskBTree> *out);

  DiskBTree(const DiskBTree &) = delete;
  DiskBTree &operator=(const DiskBTree &) = delete;
  ~DiskBTree();  // closes the tree when close() was not called

  // Keys longer than the key length are cut to it; text keys also end at
  // their first NUL.
  Status insert(std::string_view key, std::int32_t value);
  Status find(std::string_view key, std::int32_t *value);
  Status remove(std::string_view key);

  // Visits every key in ascending order (text keys without their NUL
  // padding). Stops with kCorrupt on a malformed tree.
  Status walk(const std::function<void(std::string_view key, std::int32_t value)> &visit);

  // Writes the info record; later calls give kClosed.
  Status close();

  std::int32_t entries() const { return entries_; }
  Offset infoOffset() const { return info_; }
  Offset root() const { return root_; }
  int keyLength() const { return keyLength_; }
  int halfOrder() const { return halfOrder_; }
  int minimumFill() const { return minimumFill_; }

 private:
  struct Frame;
  struct FreedNode;

  DiskBTree(BlockFile &file, const BTreeOptions &options);
  Status attach(const BTreeOptions &options);
  Status createInfo();
  Status readInfo(Offset at);
  Status writeInfo();
  Status loadNode(Offset at, const KeyRange &range, BTreeNode *node, bool *clipped = nullptr);
  Status storeNode(BTreeNode &node);
  Status usable() const;
  Status rebalance(BTreeNode &parent, const KeyRange &parentRange, int index, BTreeNode &node,
                   std::vector<FreedNode> *freed, bool *merged);
  Status storeAll(std::initializer_list<BTreeNode *> nodes);
  Status repair();
  Status walkFrom(Offset at, const KeyRange &range, std::size_t depth, std::size_t *visited, bool repair,
                  const std::function<void(std::string_view, std::int32_t)> &visit);

  BlockFile &file_;
  std::unique_ptr<NodeShape> shape_;
  std::unique_ptr<NodeCache> cache_;
  std::vector<std::uint8_t> readBuffer_;
  Offset info_ = kNoOffset;
  Offset root_ = kNoOffset;
  std::int32_t entries_ = 0;
  int keyLength_;
  int halfOrder_;
  int minimumFill_;
  KeyOrder order_;
  bool closed_ = false;
};

}  // namespace rw
