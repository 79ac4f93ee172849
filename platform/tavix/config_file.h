// The platform's configuration file format: one "key value" line per key,
// the value running to the end of the line (blanks inside it kept); lines whose
// first non-blank character is "#" are comments. The first line of a key wins.
#pragma once

#include <optional>
#include <string>

namespace tavix {

// The value of `key` in the file at `path`; none when the file cannot be
// read, holds no such key, or gives the key no value.
std::optional<std::string> config_value(const char *path, const char *key);

}  // namespace tavix
