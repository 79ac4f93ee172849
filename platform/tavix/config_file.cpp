/*
 * Looks up one key by reading the file from the top on each call, splitting line after line until
 * the key turns up; nothing is kept between calls.
 */
#include "config_file.h"

#include <fstream>

namespace tavix {

namespace {

// The carriage return counts as a blank, so a file with CRLF line ends leaves none on the value.
constexpr const char *kBlanks = " \t\r";

struct ConfigLine {
  std::string key;
  std::string value;  // empty when the line gives none
};

// The key and value of a line; none for blank lines and comments.
std::optional<ConfigLine> parse_line(const std::string &line) {
  const size_t key_start = line.find_first_not_of(kBlanks);
  if (key_start == std::string::npos || line[key_start] == '#') return std::nullopt;
  const size_t key_end = line.find_first_of(kBlanks, key_start);
  ConfigLine parsed{line.substr(key_start, key_end - key_start), ""};
  const size_t value_start = key_end == std::string::npos ? key_end : line.find_first_not_of(kBlanks, key_end);
  if (value_start == std::string::npos) return parsed;
  parsed.value = line.substr(value_start, line.find_last_not_of(kBlanks) + 1 - value_start);
  return parsed;
}

}  // namespace

std::optional<std::string> config_value(const char *path, const char *key) {
  if (key == nullptr || *key == '\0') return std::nullopt;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::optional<ConfigLine> parsed = parse_line(line);
    if (!parsed || parsed->key != key) continue;
    // An empty first match ends the search: a later line that does give the key a value is not
    // consulted.
    if (parsed->value.empty()) return std::nullopt;
    return parsed->value;
  }
  return std::nullopt;
}

}  // namespace tavix
