// One element as a fixture describes it, and building it into a buffer
// through the library's own calls.
#pragma once

#include "otkdb.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace otkdb_tool {

struct FixturePosition {
  std::string view;
  int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
};

struct FixtureElement {
  std::string file;
  int line = 0;  // of its "element" line
  std::string name;
  std::string type;
  std::optional<std::vector<int>> colour;  // red, green, blue
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<std::pair<std::string, std::optional<std::string>>> agents;
  std::vector<FixturePosition> positions;
  std::vector<std::string> connections;

  // True when every call succeeded; otk_error says why not.
  bool build(otkdb_buffer buf) const;
};

}  // namespace otkdb_tool
