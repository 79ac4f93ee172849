// Fields of a fixture line: separated by blanks; a field holding blanks,
// quotes, backslashes or bytes outside printable ASCII stands in double
// quotes with \" \\ \t \n and \xHH escapes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace otkdb_tool {

// The fields of one line, or no value when a quote or escape is broken.
// A '#' that starts a field outside quotes begins a comment.
std::optional<std::vector<std::string>> split_fields(std::string_view line);

// The field as it must be written so that split_fields reads it back.
std::string quote_field(std::string_view field);

}  // namespace otkdb_tool
