#include "rw/disk_btree.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

#include "btree_node.h"
#include "file_layout.h"
#include "node_cache.h"
#include "rw/big_endian.h"

namespace rw {

using namespace layout;

namespace {

// Deeper than any tree that fits in a 2 GiB file: a longer descent is a
// cycle in a corrupt file.
constexpr std::size_t kMaxDepth = 64;
// The largest node the trees are opened with (parameters out of reason).
constexpr std::int64_t kMaxNodeBytes = 1 << 20;

using Key = std::vector<std::uint8_t>;

Key keyAt(const BTreeNode &node, int i, int keyLength) { return Key(node.key(i), node.key(i) + keyLength); }

// A key on its way up, with its value and the node to its right.
struct Carry {
  Key key;
  std::int32_t value;
  Offset right;
};

// Splits a full node while putting `carry` in at `pos`: the h smallest keys
// stay, the h largest go to `right`, and the median becomes the new carry.
void split(BTreeNode &node, int pos, int halfOrder, int keyLength, Carry *carry, BTreeNode *right) {
  const int h = halfOrder;
  if (pos == h) {
    node.moveTail(h, right);
    right->setChild(0, carry->right);
    carry->right = right->at();
    return;
  }
  const int median = pos < h ? h - 1 : h;
  Carry up{keyAt(node, median, keyLength), node.value(median), right->at()};
  node.moveTail(median + 1, right);
  node.eraseWithRightChild(median);
  if (pos < h)
    node.insert(pos, carry->key.data(), carry->value, carry->right);
  else
    right->insert(pos - h - 1, carry->key.data(), carry->value, carry->right);
  *carry = std::move(up);
}

// Moves the last key of `left` up into the parent and the separator down
// to the front of `node`.
void borrowFromLeft(BTreeNode &parent, int separator, BTreeNode &left, BTreeNode &node) {
  const int last = left.count() - 1;
  node.insert(0, parent.key(separator), parent.value(separator), node.child(0));
  node.setChild(0, left.child(last + 1));
  parent.setKey(separator, left.key(last));
  parent.setValue(separator, left.value(last));
  left.eraseWithRightChild(last);
}

void borrowFromRight(BTreeNode &parent, int separator, BTreeNode &node, BTreeNode &right) {
  node.insert(node.count(), parent.key(separator), parent.value(separator), right.child(0));
  parent.setKey(separator, right.key(0));
  parent.setValue(separator, right.value(0));
  right.eraseWithLeftChild(0);
}

}  // namespace

// One step of a descent: a node and the position taken in it.
struct DiskBTree::Frame {
  BTreeNode node;
  KeyRange range;
  int pos;
};

// A node block that a removal empties, with its size when known (0 for a
// node made in this run, whose block may be larger than asked for).
struct DiskBTree::FreedNode {
  Offset at;
  std::int32_t blockBytes;
};

Status DiskBTree::open(BlockFile &file, const BTreeOptions &options, std::unique_ptr<DiskBTree> *out) {
  if (options.cacheBlocks < 0 || options.keyLength < 1 || options.halfOrder < 1 || options.minimumFill < 1 ||
      NodeShape::bytesFor(options.halfOrder, options.keyLength) > kMaxNodeBytes)
    return Status::kBadArgument;
  std::unique_ptr<DiskBTree> tree(new DiskBTree(file, options));
  Status status = tree->attach(options);
  if (status != Status::kOk) {
    tree->closed_ = true;  // nothing of ours to write back
    return status;
  }
  *out = std::move(tree);
  return Status::kOk;
}

DiskBTree::DiskBTree(BlockFile &file, const BTreeOptions &options)
    : file_(file),
      shape_(std::make_unique<NodeShape>(options.halfOrder, options.keyLength, options.order)),
      cache_(std::make_unique<NodeCache>(options.cacheBlocks)),
      keyLength_(options.keyLength),
      halfOrder_(options.halfOrder),
      minimumFill_(std::min(options.minimumFill, options.halfOrder)),
      order_(options.order) {}

DiskBTree::~DiskBTree() {
  if (!closed_) close();
}

Status DiskBTree::attach(const BTreeOptions &options) {
  if (options.createMode == CreateMode::kCreate) return createInfo();
  const Offset at = options.infoOffset != kNoOffset ? options.infoOffset : file_.startBlock();
  if (at == kNoOffset) return createInfo();
  Status status = readInfo(at);
  if (status != Status::kOk) return status;
  return repair();
}

// A writer killed in the middle of a change can have left copies of keys
// outside their nodes' ranges (see KeyRange). Every node is read once on
// opening and written back clipped where it held such copies, so that no
// later change can bring them back; the key count is made good as well.
Status DiskBTree::repair() {
  if (root_ == kNoOffset) return Status::kOk;
  std::int32_t keys = 0;
  std::size_t visited = 0;
  Status status = walkFrom(root_, KeyRange(), 0, &visited, true, [&keys](std::string_view, std::int32_t) { ++keys; });
  if (status == Status::kOk) entries_ = keys;
  return status;
}

Status DiskBTree::createInfo() {
  Status status = file_.allocate(kInfoBytes, &info_);
  if (status != Status::kOk) return status;
  return writeInfo();
}

Status DiskBTree::readInfo(Offset at) {
  std::int32_t size = 0;
  Status status = file_.dataSize(at, &size);
  if (status != Status::kOk) return status;
  if (size < kInfoBytes) return Status::kCorrupt;
  std::uint8_t info[kInfoBytes];
  status = file_.readBytes(at, info, sizeof info);
  if (status != Status::kOk) return status;
  info_ = at;
  // A record of another version is not ours to read: the tree starts empty.
  if (loadInt32(info + kInfoVersionAt) != kInfoVersion) return Status::kOk;
  const bool byteOrder = (loadInt32(info + kInfoFlagsAt) & kFlagByteOrder) != 0;
  if (loadInt32(info + kInfoKeyLengthAt) != keyLength_ || loadInt32(info + kInfoHalfOrderAt) != halfOrder_ ||
      byteOrder != (order_ == KeyOrder::kBytes))
    return Status::kMismatch;
  const std::int32_t minimumFill = loadInt32(info + kInfoMinimumFillAt);
  const Offset root = loadInt32(info + kInfoRootAt);
  const std::int32_t entries = loadInt32(info + kInfoEntriesAt);
  if (minimumFill < 1 || minimumFill > halfOrder_ || entries < 0) return Status::kCorrupt;
  if (root != kNoOffset && !isBlockStart(std::int64_t{root} - kSizeWordBytes,
                                         kSizeWordBytes + std::int64_t{shape_->nodeBytes()}, file_.endOfData()))
    return Status::kCorrupt;
  minimumFill_ = minimumFill;
  root_ = root;
  entries_ = entries;
  return Status::kOk;
}

Status DiskBTree::writeInfo() {
  std::uint8_t info[kInfoBytes];
  storeInt32(info + kInfoRootAt, root_);
  storeInt32(info + kInfoReserved1At, kInfoReservedValue);
  storeInt32(info + kInfoVersionAt, kInfoVersion);
  storeInt32(info + kInfoEntriesAt, entries_);
  storeInt32(info + kInfoKeyLengthAt, keyLength_);
  storeInt32(info + kInfoHalfOrderAt, halfOrder_);
  storeInt32(info + kInfoMinimumFillAt, minimumFill_);
  storeInt32(info + kInfoReserved2At, kInfoReservedValue);
  storeInt32(info + kInfoReserved3At, 0);
  storeInt32(info + kInfoFlagsAt, order_ == KeyOrder::kBytes ? kFlagByteOrder : 0);
  return file_.write(info_, info, sizeof info);
}

Status DiskBTree::loadNode(Offset at, const KeyRange &range, BTreeNode *node, bool *clipped) {
  if (cache_->get(at, node)) {
    const bool changed = node->clip(range);
    if (clipped != nullptr) *clipped = changed;
    return Status::kOk;
  }
  const std::int32_t nodeBytes = shape_->nodeBytes();
  const std::int64_t block = std::int64_t{at} - kSizeWordBytes;
  if (!isBlockStart(block, kSizeWordBytes + std::int64_t{nodeBytes}, file_.endOfData())) return Status::kCorrupt;
  readBuffer_.resize(kSizeWordBytes + static_cast<std::size_t>(nodeBytes));
  Status status = file_.readBytes(static_cast<Offset>(block), readBuffer_.data(), readBuffer_.size());
  if (status != Status::kOk) return status;
  const std::int32_t size = loadInt32(readBuffer_.data());
  if (size < kSizeWordBytes + nodeBytes || size % kBlockAlignment != 0 ||
      !isBlockStart(block, size, file_.endOfData()))
    return Status::kCorrupt;
  status = node->adopt(*shape_, at, size, file_.endOfData(), readBuffer_.data() + kSizeWordBytes);
  if (status != Status::kOk) return status;
  cache_->put(*node);
  const bool changed = node->clip(range);
  if (clipped != nullptr) *clipped = changed;
  return Status::kOk;
}

Status DiskBTree::storeNode(BTreeNode &node) {
  node.tidy();
  Status status = file_.writeBytes(node.at(), node.bytes().data(), node.bytes().size());
  if (status != Status::kOk) return status;
  cache_->put(node);
  return Status::kOk;
}

Status DiskBTree::usable() const { return closed_ ? Status::kClosed : Status::kOk; }

Status DiskBTree::find(std::string_view key, std::int32_t *value) {
  if (Status status = usable(); status != Status::kOk) return status;
  Key wanted(keyLength_);
  shape_->normalise(key, wanted.data());
  BTreeNode node;
  KeyRange range;
  Offset at = root_;
  for (std::size_t depth = 0; at != kNoOffset; ++depth) {
    if (depth == kMaxDepth) return Status::kCorrupt;
    Status status = loadNode(at, range, &node);
    if (status != Status::kOk) return status;
    const int pos = node.lowerBound(wanted.data());
    if (node.holdsAt(pos, wanted.data())) {
      *value = node.value(pos);
      return Status::kOk;
    }
    range = range.child(node, pos, keyLength_);
    at = node.child(pos);
  }
  return Status::kNotFound;
}

Status DiskBTree::insert(std::string_view key, std::int32_t value) {
  if (Status status = usable(); status != Status::kOk) return status;
  Carry carry{Key(keyLength_), value, kNoOffset};
  shape_->normalise(key, carry.key.data());
  std::vector<Frame> path;
  for (Offset at = root_; at != kNoOffset;) {
    if (path.size() == kMaxDepth) return Status::kCorrupt;
    KeyRange range = path.empty() ? KeyRange() : path.back().range.child(path.back().node, path.back().pos, keyLength_);
    Frame &frame = path.emplace_back();
    frame.range = std::move(range);
    Status status = loadNode(at, frame.range, &frame.node);
    if (status != Status::kOk) return status;
    frame.pos = frame.node.lowerBound(carry.key.data());
    if (frame.node.holdsAt(frame.pos, carry.key.data())) return Status::kDuplicate;
    at = frame.node.child(frame.pos);
  }
  // Every block the insertion needs is had first, so that a failure leaves
  // the tree as it was.
  std::size_t splits = 0;
  while (splits < path.size() && path[path.size() - 1 - splits].node.count() == shape_->capacity()) ++splits;
  const bool newRoot = splits == path.size();
  std::vector<Offset> blocks(splits + (newRoot ? 1 : 0), kNoOffset);
  for (Offset &block : blocks) {
    Status status = file_.allocate(shape_->nodeBytes(), &block);
    if (status == Status::kOk) continue;
    for (auto had = blocks.rbegin(); had != blocks.rend(); ++had) file_.deallocate(*had);
    return status;
  }
  BTreeNode *absorbing = nullptr;
  std::deque<BTreeNode> rights;
  std::vector<BTreeNode *> splitNodes;  // from the leaf up
  std::size_t nextBlock = 0;
  for (std::size_t level = path.size(); level-- > 0 && absorbing == nullptr;) {
    BTreeNode &node = path[level].node;
    if (node.count() < shape_->capacity()) {
      node.insert(path[level].pos, carry.key.data(), carry.value, carry.right);
      absorbing = &node;
      continue;
    }
    BTreeNode &right = rights.emplace_back(*shape_, blocks[nextBlock++]);
    split(node, path[level].pos, halfOrder_, keyLength_, &carry, &right);
    splitNodes.push_back(&node);
  }
  std::optional<BTreeNode> newRootNode;
  if (absorbing == nullptr) {
    newRootNode.emplace(*shape_, blocks[nextBlock]);
    newRootNode->setChild(0, root_);
    newRootNode->insert(0, carry.key.data(), carry.value, carry.right);
    absorbing = &*newRootNode;
  }
  // The order of the writes keeps every key reachable should the process
  // be killed between two of them: the new nodes first, then the node that
  // took the last key up (and the info record for a new root), then the
  // split nodes from the top down, each after the nodes that took its keys.
  for (BTreeNode &right : rights) {
    Status status = storeNode(right);
    if (status != Status::kOk) return status;
  }
  Status status = storeNode(*absorbing);
  if (status != Status::kOk) return status;
  ++entries_;
  if (newRootNode) {
    root_ = newRootNode->at();
    status = writeInfo();
    if (status != Status::kOk) return status;
  }
  for (auto node = splitNodes.rbegin(); node != splitNodes.rend(); ++node) {
    status = storeNode(**node);
    if (status != Status::kOk) return status;
  }
  return Status::kOk;
}

Status DiskBTree::remove(std::string_view key) {
  if (Status status = usable(); status != Status::kOk) return status;
  Key wanted(keyLength_);
  shape_->normalise(key, wanted.data());
  std::vector<Frame> path;
  bool found = false;
  for (Offset at = root_; at != kNoOffset && !found;) {
    if (path.size() == kMaxDepth) return Status::kCorrupt;
    KeyRange range = path.empty() ? KeyRange() : path.back().range.child(path.back().node, path.back().pos, keyLength_);
    Frame &frame = path.emplace_back();
    frame.range = std::move(range);
    Status status = loadNode(at, frame.range, &frame.node);
    if (status != Status::kOk) return status;
    frame.pos = frame.node.lowerBound(wanted.data());
    found = frame.node.holdsAt(frame.pos, wanted.data());
    at = frame.node.child(frame.pos);
  }
  if (!found) return Status::kNotFound;

  // A key in an inner node changes places with its successor, the leftmost
  // key to its right, so that a leaf loses a key.
  const std::size_t holder = path.size() - 1;
  const int keyPos = path[holder].pos;
  if (!path[holder].node.leaf()) {
    path[holder].pos = keyPos + 1;
    for (Offset at = path[holder].node.child(keyPos + 1); at != kNoOffset;) {
      if (path.size() == kMaxDepth) return Status::kCorrupt;
      KeyRange range = path.back().range.child(path.back().node, path.back().pos, keyLength_);
      Frame &frame = path.emplace_back();
      frame.range = std::move(range);
      Status status = loadNode(at, frame.range, &frame.node);
      if (status != Status::kOk) return status;
      frame.pos = 0;
      at = frame.node.child(0);
    }
    // Only a damaged tree has an empty node where the successor must be.
    if (path.back().node.count() == 0) return Status::kCorrupt;
  }
  // Each step is written as it is made, the nodes that take keys before
  // those that give them up, so that a process killed between two writes
  // loses no key; a copy left beside a key's new place lies outside its
  // node's range and is dropped when read. Emptied blocks are freed once
  // nothing points to them.
  BTreeNode &leaf = path.back().node;
  if (&leaf != &path[holder].node) {
    path[holder].node.setKey(keyPos, leaf.key(0));
    path[holder].node.setValue(keyPos, leaf.value(0));
    Status status = storeNode(path[holder].node);
    if (status != Status::kOk) return status;
    leaf.eraseWithRightChild(0);
  } else {
    leaf.eraseWithRightChild(keyPos);
  }
  std::vector<FreedNode> freed;
  Offset newRoot = root_;
  Status status = Status::kOk;
  for (std::size_t level = path.size() - 1; status == Status::kOk; --level) {
    BTreeNode &node = path[level].node;  // changed, not yet written
    if (level == 0 && node.count() == 0) {
      freed.push_back({node.at(), node.blockBytes()});
      newRoot = node.child(0);
      break;
    }
    if (level == 0 || node.count() >= minimumFill_) {
      status = storeNode(node);
      break;
    }
    bool merged = false;
    status = rebalance(path[level - 1].node, path[level - 1].range, path[level - 1].pos, node, &freed, &merged);
    if (status == Status::kOk && merged) continue;  // the parent is the changed node now
    if (status != Status::kOk && !merged) storeNode(node);  // the key is gone all the same
    break;
  }
  if (status != Status::kOk) return status;
  --entries_;
  if (newRoot != root_) {
    root_ = newRoot;
    status = writeInfo();
    if (status != Status::kOk) return status;
  }
  Status freeing = Status::kOk;
  for (const FreedNode &block : freed) {
    cache_->forget(block.at);
    // A node read from the file has its block size checked already.
    status = block.blockBytes > 0 ? file_.freeRange(block.at - kSizeWordBytes, block.blockBytes)
                                  : file_.deallocate(block.at);
    if (freeing == Status::kOk) freeing = status;
  }
  return freeing;
}

// Restores a node below the minimum fill, child `index` of `parent`, by a
// key from a neighbour (all three written) or by merging with one (the kept
// node written, the parent changed but not written yet).
Status DiskBTree::rebalance(BTreeNode &parent, const KeyRange &parentRange, int index, BTreeNode &node,
                            std::vector<FreedNode> *freed, bool *merged) {
  if (parent.count() == 0) return Status::kCorrupt;
  BTreeNode left;
  BTreeNode right;
  const bool hasLeft = index > 0;
  if (hasLeft) {
    Status status = loadNode(parent.child(index - 1), parentRange.child(parent, index - 1, keyLength_), &left);
    if (status != Status::kOk) return status;
    if (left.count() > minimumFill_) {
      borrowFromLeft(parent, index - 1, left, node);
      return storeAll({&node, &parent, &left});
    }
  }
  if (index < parent.count()) {
    Status status = loadNode(parent.child(index + 1), parentRange.child(parent, index + 1, keyLength_), &right);
    if (status != Status::kOk) return status;
    if (right.count() > minimumFill_) {
      borrowFromRight(parent, index, node, right);
      return storeAll({&node, &parent, &right});
    }
  }
  const int separator = hasLeft ? index - 1 : index;
  BTreeNode &kept = hasLeft ? left : node;
  const BTreeNode &emptied = hasLeft ? node : right;
  kept.append(parent.key(separator), parent.value(separator), emptied);
  parent.eraseWithRightChild(separator);
  freed->push_back({emptied.at(), emptied.blockBytes()});
  *merged = true;
  return storeNode(kept);
}

Status DiskBTree::storeAll(std::initializer_list<BTreeNode *> nodes) {
  for (BTreeNode *node : nodes) {
    Status status = storeNode(*node);
    if (status != Status::kOk) return status;
  }
  return Status::kOk;
}

Status DiskBTree::walk(const std::function<void(std::string_view key, std::int32_t value)> &visit) {
  if (Status status = usable(); status != Status::kOk) return status;
  std::size_t visited = 0;
  return root_ == kNoOffset ? Status::kOk : walkFrom(root_, KeyRange(), 0, &visited, false, visit);
}

Status DiskBTree::walkFrom(Offset at, const KeyRange &range, std::size_t depth, std::size_t *visited, bool repair,
                           const std::function<void(std::string_view, std::int32_t)> &visit) {
  // A tree cannot hold more nodes than fit in the file: more is a cycle.
  const std::size_t mostNodes = static_cast<std::size_t>(file_.endOfData() / (shape_->nodeBytes() + kSizeWordBytes));
  if (depth == kMaxDepth || ++*visited > mostNodes) return Status::kCorrupt;
  BTreeNode node;
  bool clipped = false;
  Status status = loadNode(at, range, &node, &clipped);
  if (status == Status::kOk && repair && clipped) status = storeNode(node);
  if (status != Status::kOk) return status;
  for (int i = 0; i <= node.count(); ++i) {
    if (!node.leaf()) {
      status = walkFrom(node.child(i), range.child(node, i, keyLength_), depth + 1, visited, repair, visit);
      if (status != Status::kOk) return status;
    }
    if (i < node.count()) visit(shape_->view(node.key(i)), node.value(i));
  }
  return Status::kOk;
}

Status DiskBTree::close() {
  if (Status status = usable(); status != Status::kOk) return status;
  closed_ = true;
  return writeInfo();
}

}  // namespace rw
