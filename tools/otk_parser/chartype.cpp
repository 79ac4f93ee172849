/*
 * Builds both byte-class tables with one function; without brace tokens, "{" and "}" stay word
 * characters.
 */
#include "otk_parser/chartype.h"

namespace schema {
namespace {

// Later assignments override earlier ones, so their order matters: the control range is marked
// ignored before line feed and tab get their own classes.
constexpr CharClassTable make_chartype(bool braces_are_tokens) {
  CharClassTable table{};
  for (int c = 0; c < 256; ++c) table[c] = kClassWord;
  for (int c = 0; c < 0x20; ++c) table[c] = kClassIgnored;
  table[0x7f] = kClassIgnored;
  table['\n'] = kClassLineFeed;
  table['"'] = kClassQuote;
  for (unsigned char c : {'(', ')', '[', ']'}) table[c] = kClassSingle;
  if (braces_are_tokens) table['{'] = table['}'] = kClassSingle;
  table[' '] = table['\t'] = kClassBlank;
  table['#'] = kClassComment;
  return table;
}

}  // namespace

const CharClassTable checker_chartype = make_chartype(false);
const CharClassTable inserter_chartype = make_chartype(true);

}  // namespace schema
