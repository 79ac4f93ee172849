// vmr_parser's texts, byte for byte (it uses no catalogue).
#pragma once

namespace vmr_parser_messages {

// The field line inserted before the ")" of a record that lacks it.
inline constexpr const char *kGroupIdFieldLine = "        string[64]      _groupId_Layout\n";

inline constexpr const char *kGroupIdFieldName = "_groupId_Layout";
inline constexpr const char *kConnectionPrefix = "connection.";

}  // namespace vmr_parser_messages
