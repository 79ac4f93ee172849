// Character classes of the schema language, one per byte value.
#pragma once

#include <array>

namespace schema {

enum CharClass : unsigned char {
  kClassIgnored = 0,    // control characters other than tab and line feed, DEL
  kClassLineFeed = 1,   // ends a word, counts a line
  kClassQuote = 2,      // starts or ends a quoted string
  kClassSingle = 3,     // single-character tokens
  kClassBlank = 4,      // blank and tab end a word
  kClassWord = 5,       // everything else, 0x80 to 0xFF included
  kClassComment = 6,    // "#" comments out the rest of the line
};

using CharClassTable = std::array<CharClass, 256>;

// The checker's table: "(", ")", "[" and "]" are single-character tokens.
extern const CharClassTable checker_chartype;
// The inserter's table adds "{" and "}".
extern const CharClassTable inserter_chartype;

}  // namespace schema
