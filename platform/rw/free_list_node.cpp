/*
 * Converts a free-list node between its 268 file bytes and memory, and keeps its entries sorted by
 * offset and free of overlap while blocks are cut out or given back. parse establishes that order
 * by refusing bytes that break it; take, absorb and erase rely on it and preserve it. Nothing here
 * touches the file, so a change lasts only once the bytes from serialize are written.
 */
#include "free_list_node.h"

#include <algorithm>
#include <cstring>

#include "rw/big_endian.h"

namespace rw {

using namespace layout;

namespace {

std::uint16_t loadUint16(const std::uint8_t *bytes) {
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// The first node sits at 12, below the first block at 280, so isBlockStart alone would refuse a
// ring that closes on it.
bool isNextNode(Offset next, Offset endOfData) {
  return next == kFirstNode || isBlockStart(next, kNodeBytes, endOfData);
}

}  // namespace

Status FreeListNode::parse(const std::uint8_t *bytes, Offset at, Offset endOfData, FreeListNode *out) {
  if (loadUint16(bytes + kNodeMagicAt) != kNodeMagic) return Status::kCorrupt;
  std::int32_t count = loadInt32(bytes + kNodeCountAt);
  Offset next = loadInt32(bytes + kNodeNextAt);
  if (count < 0 || count > kNodeEntries || !isNextNode(next, endOfData)) return Status::kCorrupt;
  FreeListNode node(at);
  node.next_ = next;
  node.count_ = count;
  // Each entry must start at or after the end of the one before: after 280/20 the next may start
  // at 300 but not at 296.
  std::int64_t previousEnd = kFirstBlock;
  for (int i = 0; i < count; ++i) {
    FreeEntry entry{loadInt32(bytes + kNodeOffsetsAt + 4 * i), loadInt32(bytes + kNodeSizesAt + 4 * i)};
    if (entry.offset < previousEnd || entry.bytes < kSizeWordBytes || entry.bytes % kBlockAlignment != 0 ||
        !isBlockStart(entry.offset, entry.bytes, endOfData))
      return Status::kCorrupt;
    previousEnd = std::int64_t{entry.offset} + entry.bytes;
    node.entries_[i] = entry;
  }
  *out = node;
  return Status::kOk;
}

void FreeListNode::serialize(std::uint8_t *bytes) const {
  std::memset(bytes, 0, kNodeBytes);
  bytes[kNodeMagicAt] = static_cast<std::uint8_t>(kNodeMagic >> 8);
  bytes[kNodeMagicAt + 1] = static_cast<std::uint8_t>(kNodeMagic & 0xff);
  for (int i = 0; i < count_; ++i) {
    storeInt32(bytes + kNodeOffsetsAt + 4 * i, entries_[i].offset);
    storeInt32(bytes + kNodeSizesAt + 4 * i, entries_[i].bytes);
  }
  storeInt32(bytes + kNodeCountAt, count_);
  storeInt32(bytes + kNodeNextAt, next_);
}

// With an entry 280/40, a request for 32 leaves 8 and cuts the entry to 312/8; a request for 36
// would leave 4, so all 40 bytes go and *taken says so.
bool FreeListNode::take(std::int32_t bytes, Offset *block, std::int32_t *taken) {
  for (int i = 0; i < count_; ++i) {
    FreeEntry &entry = entries_[i];
    if (entry.bytes < bytes) continue;
    *block = entry.offset;
    if (entry.bytes - bytes < kSmallestRemainder) {
      *taken = entry.bytes;
      erase(i);
      return true;
    }
    *taken = bytes;
    entry.offset += bytes;
    entry.bytes -= bytes;
    return true;
  }
  return false;
}

Absorb FreeListNode::absorb(Offset block, std::int32_t bytes) {
  const std::int64_t blockEnd = std::int64_t{block} + bytes;
  int place = 0;  // the first entry that starts after the block
  while (place < count_ && entries_[place].offset < block) ++place;
  const bool hasLeft = place > 0;
  const bool hasRight = place < count_;
  const std::int64_t leftEnd = hasLeft ? std::int64_t{entries_[place - 1].offset} + entries_[place - 1].bytes : 0;
  // A block that overlaps a free entry is freed twice or is no block at all.
  if ((hasLeft && leftEnd > block) || (hasRight && entries_[place].offset < blockEnd)) return Absorb::kOverlap;
  // Freeing 300/20 between 280/20 and 320/40 closes the gap: the left entry grows to 40, then to
  // 80, and the right one goes.
  if (hasLeft && leftEnd == block) {
    entries_[place - 1].bytes += bytes;
    if (hasRight && entries_[place].offset == blockEnd) {
      entries_[place - 1].bytes += entries_[place].bytes;
      erase(place);
    }
    return Absorb::kTaken;
  }
  if (hasRight && entries_[place].offset == blockEnd) {
    entries_[place].offset = block;
    entries_[place].bytes += bytes;
    return Absorb::kTaken;
  }
  // Checked only now, since a merge needs no slot: a full node can still take a block that touches
  // an entry.
  if (count_ == kNodeEntries) return Absorb::kNoRoom;
  std::copy_backward(entries_.begin() + place, entries_.begin() + count_, entries_.begin() + count_ + 1);
  entries_[place] = FreeEntry{block, bytes};
  ++count_;
  return Absorb::kTaken;
}

void FreeListNode::reset(Offset block, std::int32_t bytes) {
  entries_[0] = FreeEntry{block, bytes};
  count_ = 1;
}

void FreeListNode::erase(int i) {
  std::copy(entries_.begin() + i + 1, entries_.begin() + count_, entries_.begin() + i);
  --count_;
}

}  // namespace rw
