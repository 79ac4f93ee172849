// One node of a block file's free-list ring: up to 32 free blocks in
// ascending offset order and the offset of the next node.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "file_layout.h"
#include "rw/block_file.h"
#include "rw/status.h"

namespace rw {

struct FreeEntry {
  Offset offset;       // where the free block starts
  std::int32_t bytes;  // its size
};

// How a node answered a freed block.
enum class Absorb { kTaken, kNoRoom, kOverlap };

class FreeListNode {
 public:
  // An empty node at `at` whose next is itself.
  explicit FreeListNode(Offset at = layout::kFirstNode) : at_(at), next_(at) {}

  // Reads a node's 268 bytes; every entry and the next offset must lie in
  // the data of a file whose data ends at `endOfData`.
  static Status parse(const std::uint8_t *bytes, Offset at, Offset endOfData, FreeListNode *out);
  void serialize(std::uint8_t *bytes) const;

  Offset at() const { return at_; }
  void moveTo(Offset at) { at_ = at; }
  Offset next() const { return next_; }
  void setNext(Offset next) { next_ = next; }
  int count() const { return count_; }
  bool empty() const { return count_ == 0; }
  const FreeEntry &entry(int i) const { return entries_[i]; }

  // Cuts a block of `bytes` from the first entry large enough; the block
  // takes the whole entry when less than 8 bytes would stay. False when no
  // entry fits.
  bool take(std::int32_t bytes, Offset *block, std::int32_t *taken);

  // Merges the free block into a neighbouring entry or inserts it in order.
  Absorb absorb(Offset block, std::int32_t bytes);

  // Replaces the entries with this one block.
  void reset(Offset block, std::int32_t bytes);

 private:
  void erase(int i);

  Offset at_;
  Offset next_;
  int count_ = 0;
  std::array<FreeEntry, layout::kNodeEntries> entries_{};
};

// The ring's nodes as last read or written, so that a walk round the ring
// reads each node from the file once. Only this file's manager changes them.
class FreeNodeCache {
 public:
  bool get(Offset at, FreeListNode *node) const {
    auto found = nodes_.find(at);
    if (found == nodes_.end()) return false;
    *node = found->second;
    return true;
  }
  void put(const FreeListNode &node) { nodes_.insert_or_assign(node.at(), node); }
  void forget(Offset at) { nodes_.erase(at); }

 private:
  std::unordered_map<Offset, FreeListNode> nodes_;
};

}  // namespace rw
