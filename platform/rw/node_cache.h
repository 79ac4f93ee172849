// The few most recently used nodes of one tree, so that walking down from
// the root does not read the upper nodes again. Writes go to the file at
// once; the cache only spares reads.
#pragma once

#include <cstdint>
#include <vector>

#include "btree_node.h"

namespace rw {

class NodeCache {
 public:
  explicit NodeCache(int capacity) : capacity_(capacity > 0 ? static_cast<std::size_t>(capacity) : 0) {}

  // A copy of the cached node at `at`; false when it is not cached.
  bool get(Offset at, BTreeNode *node);
  void put(const BTreeNode &node);
  // Forgets a node whose block is freed: the block may come back as anything.
  void forget(Offset at);

 private:
  struct Slot {
    BTreeNode node;
    std::uint64_t lastUse;
  };

  std::size_t capacity_;
  std::uint64_t clock_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace rw
