/*
 * Parses fixture text line by line into elements. An "element" line appends a new entry, and the
 * detail lines after it are applied to the last entry. Parsing stops at the first wrong line, with
 * its number and message left in the error. Only the form is checked here; whether the library
 * accepts the values shows when the element is built.
 */
#include "fixture_reader.h"

#include "fixture_fields.h"
#include "tool_messages.h"

#include <charconv>
#include <sstream>

namespace otkdb_tool {
namespace {

// The whole field must be one number that fits an int: "12a", "+5" and an empty field all fail.
bool to_int(const std::string &field, int &value) {
  const char *end = field.data() + field.size();
  auto [stop, problem] = std::from_chars(field.data(), end, value);
  return problem == std::errc() && stop == end;
}

bool to_ints(const std::vector<std::string> &fields, std::size_t from, std::vector<int> &values) {
  for (std::size_t i = from; i < fields.size(); ++i) {
    int value;
    if (!to_int(fields[i], value)) return false;
    values.push_back(value);
  }
  return true;
}

// Applies one line to the element it belongs to; a message when it is wrong.
const char *apply(const std::vector<std::string> &fields, FixtureElement &element) {
  const std::string &keyword = fields[0];
  std::size_t count = fields.size();
  if (keyword == "property") {
    if (count != 3) return kWrongFieldCount;
    element.properties.emplace_back(fields[1], fields[2]);
  } else if (keyword == "agent") {
    if (count != 2 && count != 3) return kWrongFieldCount;
    // Whether the proxy was written at all is kept, so an explicit empty one is not taken for
    // none.
    element.agents.emplace_back(fields[1], count == 3 ? std::optional(fields[2]) : std::nullopt);
  } else if (keyword == "connection") {
    if (count != 2) return kWrongFieldCount;
    element.connections.push_back(fields[1]);
  } else if (keyword == "color") {
    std::vector<int> values;
    // With the count fixed at four, the colour holds exactly three values, which
    // FixtureElement::build indexes without checking.
    if (count != 4) return kWrongFieldCount;
    if (!to_ints(fields, 1, values)) return kBadNumber;
    element.colour = values;
  } else if (keyword == "view") {
    std::vector<int> values;
    if (count != 5 && count != 7) return kWrongFieldCount;
    if (!to_ints(fields, 2, values)) return kBadNumber;
    // The short form leaves x1 and y1 at zero: 1 2 3 becomes 1 2 3 0 0.
    values.resize(5, 0);
    element.positions.push_back({fields[1], values[0], values[1], values[2], values[3], values[4]});
  } else {
    return kUnknownKeyword;
  }
  return nullptr;
}

bool failed(FixtureError &error, const char *message) {
  error.message = message;
  return false;
}

}  // namespace

// Appends to `elements`, so one vector can gather several files. Entries read before an error stay
// in it, and the caller must discard them.
bool read_fixture(const std::string &file, const std::string &text,
                  std::vector<FixtureElement> &elements, FixtureError &error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Set before the line is parsed, so every failure below carries the right number; blank and
    // comment lines count too.
    error.line = number;
    std::optional<std::vector<std::string>> fields = split_fields(line);
    if (!fields) return failed(error, kBadQuote);
    if (fields->empty()) continue;
    if ((*fields)[0] == "element") {
      if (fields->size() != 3) return failed(error, kWrongFieldCount);
      FixtureElement &element = elements.emplace_back();
      element.file = file;
      element.line = number;
      element.name = (*fields)[1];
      element.type = (*fields)[2];
      continue;
    }
    if (elements.empty()) return failed(error, kOutsideElement);
    if (const char *problem = apply(*fields, elements.back())) return failed(error, problem);
  }
  return true;
}

}  // namespace otkdb_tool
