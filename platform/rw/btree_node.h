// One B-tree node as it lies in its block: the key count, 2h + 1 child
// offsets, 2h values and 2h keys of the tree's key length, big-endian.
// The bytes are kept as they are on disk, so reading and writing a node
// are plain copies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rw/block_file.h"
#include "rw/disk_btree.h"
#include "rw/status.h"

namespace rw {

// The sizes of one tree's nodes and how its keys compare.
class NodeShape {
 public:
  NodeShape(int halfOrder, int keyLength, KeyOrder order)
      : halfOrder_(halfOrder), keyLength_(keyLength), order_(order) {}

  // Node data bytes for these parameters: 16h + 8 + 2h x key length.
  static std::int64_t bytesFor(std::int64_t halfOrder, std::int64_t keyLength) {
    return 16 * halfOrder + 8 + 2 * halfOrder * keyLength;
  }

  int capacity() const { return 2 * halfOrder_; }
  int keyLength() const { return keyLength_; }
  KeyOrder order() const { return order_; }
  std::int32_t nodeBytes() const { return static_cast<std::int32_t>(bytesFor(halfOrder_, keyLength_)); }
  std::size_t childAt(int i) const { return 4 + 4 * static_cast<std::size_t>(i); }
  std::size_t valueAt(int i) const { return 8 * static_cast<std::size_t>(halfOrder_) + 8 + 4 * static_cast<std::size_t>(i); }
  std::size_t keyAt(int i) const {
    return 16 * static_cast<std::size_t>(halfOrder_) + 8 + static_cast<std::size_t>(keyLength_) * i;
  }

  // The stored form of a caller's key: cut to the key length (texts also at
  // their first NUL) and padded with NUL bytes.
  void normalise(std::string_view key, std::uint8_t *out) const;
  // The caller's view of a stored key: texts without their padding.
  std::string_view view(const std::uint8_t *stored) const;
  // Stored keys compare as bytes in either order: texts end in NUL padding.
  int compare(const std::uint8_t *a, const std::uint8_t *b) const;

 private:
  int halfOrder_;
  int keyLength_;
  KeyOrder order_;
};

class BTreeNode;

// The keys a node may hold: above the separator to its left and below the
// one to its right, all the way up. A writer killed in the middle of a change
// can leave a key in a node beside its new place (a split not yet trimmed, a
// key moved up and not yet taken out below); such copies lie outside the
// node's range, and a node is clipped to its range whenever it is read.
class KeyRange {
 public:
  KeyRange() = default;
  // The range of child i of `node`, a node of this range.
  KeyRange child(const BTreeNode &node, int i, int keyLength) const;
  const std::uint8_t *low() const { return low_.get(); }
  const std::uint8_t *high() const { return high_.get(); }

 private:
  // One bound: short keys are kept inline, so that ranges cost no
  // allocation on the way down a tree.
  class Bound {
   public:
    void set(const std::uint8_t *key, int keyLength);
    const std::uint8_t *get() const;

   private:
    static constexpr std::size_t kInlineBytes = 48;
    bool set_ = false;
    std::size_t length_ = 0;
    std::array<std::uint8_t, kInlineBytes> inline_{};
    std::vector<std::uint8_t> long_;
  };

  Bound low_, high_;
};

class BTreeNode {
 public:
  BTreeNode() = default;
  // An empty node (no keys, no children) at `at`.
  BTreeNode(const NodeShape &shape, Offset at);

  // Takes a node's data as read from its block of `blockBytes` and checks
  // it: its count, that its children are all blocks or all none, and that
  // its keys ascend. Text keys are tidied past their NUL so that they
  // compare as bytes.
  Status adopt(const NodeShape &shape, Offset at, std::int32_t blockBytes, Offset endOfData,
               const std::uint8_t *bytes);

  Offset at() const { return at_; }
  // The size of the node's block (0 for a node not read from the file).
  std::int32_t blockBytes() const { return blockBytes_; }
  void moveTo(Offset at) { at_ = at; }
  const std::vector<std::uint8_t> &bytes() const { return bytes_; }
  // Fills the places beyond the count as a writer must: -1 children, zeros.
  void tidy();
  // Drops the keys outside `range`, with the children beside them; true
  // when there were any.
  bool clip(const KeyRange &range);

  int count() const;
  bool leaf() const { return child(0) == kNoOffset; }
  Offset child(int i) const;
  void setChild(int i, Offset child);
  std::int32_t value(int i) const;
  void setValue(int i, std::int32_t value);
  const std::uint8_t *key(int i) const { return bytes_.data() + shape_->keyAt(i); }
  void setKey(int i, const std::uint8_t *key);

  // The first position whose key is not below `key`.
  int lowerBound(const std::uint8_t *key) const;
  bool holdsAt(int i, const std::uint8_t *key) const;

  // Puts a key, its value and the child to its right at position i.
  void insert(int i, const std::uint8_t *key, std::int32_t value, Offset rightChild);
  // Takes out key i with its value and the child to its right (or its left).
  void eraseWithRightChild(int i);
  void eraseWithLeftChild(int i);
  // Appends the separator and then all of `right` (a merge).
  void append(const std::uint8_t *key, std::int32_t value, const BTreeNode &right);
  // Moves keys from position `from` on (and the children to their right)
  // into the empty node `right`, leaving this node with `from` keys.
  void moveTail(int from, BTreeNode *right);

 private:
  void setCount(int count);
  void moveEntries(int from, int to, int entries);

  const NodeShape *shape_ = nullptr;
  Offset at_ = kNoOffset;
  std::int32_t blockBytes_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace rw
