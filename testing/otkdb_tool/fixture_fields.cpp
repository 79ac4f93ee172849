/*
 * Splits fixture lines into fields and writes fields back in the same notation. The two directions
 * must stay in step: whatever split_fields treats specially, quote_field has to quote or escape.
 * Scanning moves one index forward through the line, shared with read_quoted while inside quotes.
 */
#include "fixture_fields.h"

#include <cstdio>

namespace otkdb_tool {
namespace {

// Counting the carriage return as blank lets files with CRLF line ends parse like others.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted field starting after its opening quote; advances `at`
// past the closing quote. No value when the quote or an escape is broken.
std::optional<std::string> read_quoted(std::string_view line, std::size_t &at) {
  std::string field;
  while (at < line.size()) {
    char c = line[at++];
    if (c == '"') return field;
    if (c != '\\') {
      field.push_back(c);
      continue;
    }
    if (at >= line.size()) return std::nullopt;
    char escape = line[at++];
    switch (escape) {
      case '"': case '\\': field.push_back(escape); break;
      case 't': field.push_back('\t'); break;
      case 'n': field.push_back('\n'); break;
      case 'x': {
        if (at + 2 > line.size()) return std::nullopt;
        int high = hex_value(line[at]), low = hex_value(line[at + 1]);
        // A zero byte is refused because fields are later passed on as C strings, which it would
        // cut short. Otherwise \x41 gives 4 * 16 + 1 = 65, the letter A.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        field.push_back(static_cast<char>(high * 16 + low));
        at += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> split_fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') return fields;
    if (line[at] == '"') {
      ++at;
      std::optional<std::string> field = read_quoted(line, at);
      // A closing quote must be followed by a blank or the line's end, so "a"b is broken rather
      // than two fields.
      if (!field || (at < line.size() && !is_blank(line[at]))) return std::nullopt;
      fields.push_back(std::move(*field));
      continue;
    }
    std::size_t start = at;
    while (at < line.size() && !is_blank(line[at])) {
      // A quote inside a bare field is an error, but a '#' there is ordinary: a#b is one field.
      if (line[at] == '"') return std::nullopt;
      ++at;
    }
    fields.emplace_back(line.substr(start, at - start));
  }
}

std::string quote_field(std::string_view field) {
  // An empty field would vanish without quotes, and a leading '#' would turn the rest of the line
  // into a comment.
  bool plain = !field.empty() && field.front() != '#';
  for (unsigned char c : field) plain = plain && c > ' ' && c < 0x7f && c != '"' && c != '\\';
  if (plain) return std::string(field);
  std::string quoted = "\"";
  for (unsigned char c : field) {
    if (c == '"' || c == '\\') {
      quoted.push_back('\\');
      quoted.push_back(static_cast<char>(c));
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c < ' ' || c >= 0x7f) {
      // Room for the backslash, the x, two hex digits and the terminating null.
      char escape[5];
      std::snprintf(escape, sizeof(escape), "\\x%02x", c);
      quoted += escape;
    } else {
      quoted.push_back(static_cast<char>(c));
    }
  }
  return quoted + "\"";
}

}  // namespace otkdb_tool
