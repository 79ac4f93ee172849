// Number words of the schema language: sizes, serials, enumeration values,
// error numbers.
#pragma once

#include <string_view>

namespace schema {

// A word of decimal digits (the empty word counts as 0).  Anything else,
// and a number too large for an int, reports "invalid string or octet
// length", counts an error and yields -1.
int convertPosNumber(std::string_view word);

// As convertPosNumber, with an optional leading "-" that negates a positive
// result.
int convertNumber(std::string_view word);

}  // namespace schema
