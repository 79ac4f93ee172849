// The open object map as the tests compare it: every key with the triplets
// of the record it leads to, whatever offsets the records got.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "object_map.h"

inline std::map<std::string, std::vector<std::string>> mapContents() {
  std::vector<std::pair<std::string, std::int32_t>> keys;
  pmFile->tree->walk([&](std::string_view text, std::int32_t record) { keys.emplace_back(text, record); });
  std::map<std::string, std::vector<std::string>> contents;
  for (const auto &[text, record] : keys) {
    std::vector<std::string> &triplets = contents[text];
    const std::optional<std::vector<mapTriplet>> stored = pmFile->records->read({MapRecordPlace::kInFile, record});
    if (!stored) triplets.push_back("unreadable");
    for (const mapTriplet &t : stored.value_or(std::vector<mapTriplet>{}))
      triplets.push_back(t.statement + " " + t.name + " " + t.value);
  }
  return contents;
}
