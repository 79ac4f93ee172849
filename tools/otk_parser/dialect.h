// What sets the two variants of the schema reader apart below the grammar.
#pragma once

#include "otk_parser/chartype.h"

namespace schema {

struct Dialect {
  const CharClassTable *chartype;
  bool numbered_lines;  // print "Line %3d: " before each input line
  bool catalogue;       // look the reader's texts up in the messages catalogue
};

inline constexpr Dialect kCheckerDialect{&checker_chartype, true, true};
inline constexpr Dialect kInserterDialect{&inserter_chartype, false, false};

// The dialect of the parse that runs (or ran last).
const Dialect &current_dialect();
void set_current_dialect(const Dialect &dialect);

// One of the reader's own texts (reader_messages.h), through the catalogue
// when the dialect asks for it.
const char *reader_text(const char *text);

}  // namespace schema
