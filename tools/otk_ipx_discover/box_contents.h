// The objects of a run step that name a box in a containment slot, by the
// box's identifier, so that a box's chain is built from its own candidates
// instead of from a scan of every object of the step.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "oix.h"

class BoxContents {
 public:
  // Indexes every object of `objects` under each identifier that one of its
  // first slot-limit "nvl_contain" slots holds as old or new value.
  explicit BoxContents(const OixList &objects);

  // The objects that may be in (or have been in) the box `identifier`, in
  // the order of the list, each once.
  const std::vector<const oix *> &candidates(const std::string &identifier) const;

 private:
  std::unordered_map<std::string, std::vector<const oix *>> byBox_;
};
