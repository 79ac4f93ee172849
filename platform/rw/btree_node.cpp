/*
 * Edits B-tree nodes directly in their big-endian disk image, so a change is a move of bytes
 * within one buffer or between two. Bytes from the file go through adopt, which checks them, and
 * then clip, which cuts the node to the key range built up on the descent. Searches compare raw
 * bytes, so keys must be normalised first. Edits leave stale bytes beyond the count until tidy
 * clears them.
 */
#include "btree_node.h"

#include <algorithm>
#include <cstring>

#include "file_layout.h"
#include "rw/big_endian.h"

namespace rw {

void NodeShape::normalise(std::string_view key, std::uint8_t *out) const {
  std::size_t length = std::min(key.size(), static_cast<std::size_t>(keyLength_));
  // Without a NUL, find gives npos and the length stands. With a key length of 8, ab, NUL, cd is
  // stored as ab and six zero bytes.
  if (order_ == KeyOrder::kText) length = std::min(length, key.substr(0, length).find('\0'));
  std::memcpy(out, key.data(), length);
  std::memset(out + length, 0, keyLength_ - length);
}

std::string_view NodeShape::view(const std::uint8_t *stored) const {
  const char *text = reinterpret_cast<const char *>(stored);
  if (order_ == KeyOrder::kBytes) return std::string_view(text, keyLength_);
  return std::string_view(text, strnlen(text, keyLength_));
}

int NodeShape::compare(const std::uint8_t *a, const std::uint8_t *b) const {
  return std::memcmp(a, b, keyLength_);
}

void KeyRange::Bound::set(const std::uint8_t *key, int keyLength) {
  set_ = true;
  length_ = static_cast<std::size_t>(keyLength);
  if (length_ <= kInlineBytes)
    std::memcpy(inline_.data(), key, length_);
  else
    long_.assign(key, key + length_);
}

// Null means an open end; otherwise the pointer leads into this object's own storage and lasts
// only until the bound is set again or destroyed.
const std::uint8_t *KeyRange::Bound::get() const {
  if (!set_) return nullptr;
  return length_ <= kInlineBytes ? inline_.data() : long_.data();
}

// An outermost child inherits the bound it has no separator for. With keys 10 and 20 in the range
// 5 to 40, child 0 gets 5 to 10 and child 2 gets 20 to 40.
KeyRange KeyRange::child(const BTreeNode &node, int i, int keyLength) const {
  KeyRange range = *this;
  if (i > 0) range.low_.set(node.key(i - 1), keyLength);
  if (i < node.count()) range.high_.set(node.key(i), keyLength);
  return range;
}

BTreeNode::BTreeNode(const NodeShape &shape, Offset at)
    : shape_(&shape), at_(at), bytes_(shape.nodeBytes(), 0) {
  // Tidy starts at the child after the count, so child 0 must be set here to make the node a leaf.
  setChild(0, kNoOffset);
  tidy();
}

Status BTreeNode::adopt(const NodeShape &shape, Offset at, std::int32_t blockBytes, Offset endOfData,
                        const std::uint8_t *bytes) {
  shape_ = &shape;
  at_ = at;
  blockBytes_ = blockBytes;
  bytes_.assign(bytes, bytes + shape.nodeBytes());
  const int n = loadInt32(bytes_.data());
  if (n < 0 || n > shape.capacity()) return Status::kCorrupt;
  const bool isLeaf = child(0) == kNoOffset;
  for (int i = 0; i <= n; ++i) {
    const Offset c = child(i);
    const bool none = c == kNoOffset;
    if (none != isLeaf) return Status::kCorrupt;
    if (!none && !layout::isBlockStart(std::int64_t{c} - layout::kSizeWordBytes,
                                       layout::kSizeWordBytes + std::int64_t{shape.nodeBytes()}, endOfData))
      return Status::kCorrupt;
  }
  if (shape.order() == KeyOrder::kText) {
    for (int i = 0; i < n; ++i) {
      std::uint8_t *stored = bytes_.data() + shape.keyAt(i);
      std::uint8_t *end = stored + shape.keyLength();
      std::uint8_t *nul = std::find(stored, end, 0);
      std::fill(nul, end, 0);
    }
  }
  // Runs after the padding is zeroed, so texts that differ only past their NUL are refused as
  // duplicates.
  for (int i = 1; i < n; ++i)
    if (shape.compare(key(i - 1), key(i)) >= 0) return Status::kCorrupt;
  return Status::kOk;
}

void BTreeNode::tidy() {
  const int n = count();
  for (int i = n + 1; i <= shape_->capacity(); ++i) setChild(i, kNoOffset);
  for (int i = n; i < shape_->capacity(); ++i) setValue(i, 0);
  std::memset(bytes_.data() + shape_->keyAt(n), 0, static_cast<std::size_t>(shape_->keyLength()) * (shape_->capacity() - n));
}

bool BTreeNode::clip(const KeyRange &range) {
  const int n = count();
  // A sound node lies inside its range: its end keys tell.
  const bool lowFine = range.low() == nullptr || n == 0 || shape_->compare(key(0), range.low()) > 0;
  const bool highFine = range.high() == nullptr || n == 0 || shape_->compare(key(n - 1), range.high()) < 0;
  if (lowFine && highFine) return false;
  // Both bounds are exclusive: this search stops at a key equal to the high one, and a key equal
  // to the low one is stepped over below. Keys 10, 20, 30, 40 in the range 10 to 30 give begin 1
  // and end 2, leaving key 20 with children 1 and 2.
  int end = range.high() != nullptr ? lowerBound(range.high()) : n;
  int begin = 0;
  if (range.low() != nullptr) {
    begin = lowerBound(range.low());
    if (begin < n && holdsAt(begin, range.low())) ++begin;
  }
  if (begin == 0 && end == n) return false;
  // Bounds out of order could put begin past end, and the unsigned size below would wrap.
  end = std::max(begin, end);
  std::uint8_t *base = bytes_.data();
  const std::size_t k = shape_->keyLength();
  const std::size_t kept = static_cast<std::size_t>(end - begin);
  std::memmove(base + shape_->keyAt(0), base + shape_->keyAt(begin), k * kept);
  std::memmove(base + shape_->valueAt(0), base + shape_->valueAt(begin), 4 * kept);
  std::memmove(base + shape_->childAt(0), base + shape_->childAt(begin), 4 * (kept + 1));
  setCount(end - begin);
  return true;
}

int BTreeNode::count() const { return loadInt32(bytes_.data()); }
void BTreeNode::setCount(int count) { storeInt32(bytes_.data(), count); }
Offset BTreeNode::child(int i) const { return loadInt32(bytes_.data() + shape_->childAt(i)); }
void BTreeNode::setChild(int i, Offset child) { storeInt32(bytes_.data() + shape_->childAt(i), child); }
std::int32_t BTreeNode::value(int i) const { return loadInt32(bytes_.data() + shape_->valueAt(i)); }
void BTreeNode::setValue(int i, std::int32_t value) { storeInt32(bytes_.data() + shape_->valueAt(i), value); }
void BTreeNode::setKey(int i, const std::uint8_t *key) {
  std::memmove(bytes_.data() + shape_->keyAt(i), key, shape_->keyLength());
}

// Keeps the keys before low below the wanted one and those from high on not below it. The result
// is also the child to descend to: in 10, 20, 30, searching 25 gives 2.
int BTreeNode::lowerBound(const std::uint8_t *key) const {
  int low = 0;
  int high = count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (shape_->compare(this->key(middle), key) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

bool BTreeNode::holdsAt(int i, const std::uint8_t *key) const {
  return i < count() && shape_->compare(this->key(i), key) == 0;
}

// Moves `entries` keys with their values, and the child to the right of
// each, from position `from` to position `to` inside this node.
void BTreeNode::moveEntries(int from, int to, int entries) {
  if (entries <= 0) return;
  std::uint8_t *base = bytes_.data();
  const std::size_t k = shape_->keyLength();
  std::memmove(base + shape_->keyAt(to), base + shape_->keyAt(from), k * entries);
  std::memmove(base + shape_->valueAt(to), base + shape_->valueAt(from), 4 * static_cast<std::size_t>(entries));
  std::memmove(base + shape_->childAt(to + 1), base + shape_->childAt(from + 1), 4 * static_cast<std::size_t>(entries));
}

// The node must have room for one more key, and `key` must not point at this node's keys from i
// on, which shift before it is copied. Child i stays left of the new key.
void BTreeNode::insert(int i, const std::uint8_t *key, std::int32_t value, Offset rightChild) {
  const int n = count();
  moveEntries(i, i + 1, n - i);
  setKey(i, key);
  setValue(i, value);
  setChild(i + 1, rightChild);
  setCount(n + 1);
}

void BTreeNode::eraseWithRightChild(int i) {
  const int n = count();
  moveEntries(i + 1, i, n - i - 1);
  setCount(n - 1);
}

void BTreeNode::eraseWithLeftChild(int i) {
  // Saved first because the erase drops this child, which then replaces the left one: children a,
  // b, c become b, c when key 0 goes.
  const Offset right = child(i + 1);
  eraseWithRightChild(i);
  setChild(i, right);
}

// Both counts plus one must fit the capacity. The first child of `right` lands between the
// separator and the first key of `right`.
void BTreeNode::append(const std::uint8_t *key, std::int32_t value, const BTreeNode &right) {
  const int n = count();
  const int m = right.count();
  setKey(n, key);
  setValue(n, value);
  setChild(n + 1, right.child(0));
  std::uint8_t *base = bytes_.data();
  const std::uint8_t *from = right.bytes_.data();
  const std::size_t k = shape_->keyLength();
  std::memcpy(base + shape_->keyAt(n + 1), from + shape_->keyAt(0), k * m);
  std::memcpy(base + shape_->valueAt(n + 1), from + shape_->valueAt(0), 4 * static_cast<std::size_t>(m));
  std::memcpy(base + shape_->childAt(n + 2), from + shape_->childAt(1), 4 * static_cast<std::size_t>(m));
  setCount(n + 1 + m);
}

// Child `from` ends up in both nodes, last here and first in `right`, so the caller has to replace
// or drop one of the two.
void BTreeNode::moveTail(int from, BTreeNode *right) {
  const int moved = count() - from;
  std::uint8_t *to = right->bytes_.data();
  const std::uint8_t *base = bytes_.data();
  const std::size_t k = shape_->keyLength();
  std::memcpy(to + shape_->keyAt(0), base + shape_->keyAt(from), k * moved);
  std::memcpy(to + shape_->valueAt(0), base + shape_->valueAt(from), 4 * static_cast<std::size_t>(moved));
  std::memcpy(to + shape_->childAt(0), base + shape_->childAt(from), 4 * static_cast<std::size_t>(moved + 1));
  right->setCount(moved);
  setCount(from);
}

}  // namespace rw
