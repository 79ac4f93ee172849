/*
 * Keeps copies of tree nodes by offset and, when full, replaces the one unused for longest; get
 * and put both stamp a slot from a growing clock.
 */
#include "node_cache.h"

#include <algorithm>

namespace rw {

bool NodeCache::get(Offset at, BTreeNode *node) {
  for (Slot &slot : slots_) {
    if (slot.node.at() != at) continue;
    slot.lastUse = ++clock_;
    *node = slot.node;
    return true;
  }
  return false;
}

void NodeCache::put(const BTreeNode &node) {
  // Without this, an empty slots_ would reach min_element, whose end result must not be written
  // through.
  if (capacity_ == 0) return;
  for (Slot &slot : slots_) {
    if (slot.node.at() != node.at()) continue;
    slot = Slot{node, ++clock_};
    return;
  }
  if (slots_.size() < capacity_) {
    slots_.push_back(Slot{node, ++clock_});
    return;
  }
  auto oldest = std::min_element(slots_.begin(), slots_.end(),
                                 [](const Slot &a, const Slot &b) { return a.lastUse < b.lastUse; });
  *oldest = Slot{node, ++clock_};
}

void NodeCache::forget(Offset at) {
  std::erase_if(slots_, [at](const Slot &slot) { return slot.node.at() == at; });
}

}  // namespace rw
