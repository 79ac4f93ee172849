#include "box_contents.h"

#include <algorithm>

namespace {

constexpr const char *kContain = "nvl_contain";

}  // namespace

BoxContents::BoxContents(const OixList &objects) {
  for (const auto &object : objects) {
    std::vector<const std::string *> boxes;
    const int slots = std::min(object->slotLimit, oix::kSlots);
    for (int index = 0; index < slots; ++index) {
      const nmsAttributeOldnNew &slot = object->slots[index];
      if (slot.name != kContain) continue;
      for (const std::string *value : {&slot.oldValue, &slot.newValue})
        if (!value->empty() && std::none_of(boxes.begin(), boxes.end(), [&](const std::string *seen) {
              return *seen == *value;
            }))
          boxes.push_back(value);
    }
    for (const std::string *box : boxes) byBox_[*box].push_back(object.get());
  }
}

const std::vector<const oix *> &BoxContents::candidates(const std::string &identifier) const {
  static const std::vector<const oix *> kNone;
  auto found = byBox_.find(identifier);
  return found == byBox_.end() ? kNone : found->second;
}
