/*
 * Converts digit by digit, and both functions report bad input through one helper, which prints,
 * counts the error and returns the failure value.
 */
#include "otk_parser/numbers.h"

#include "otk_parser/dbparse.h"
#include "otk_parser/dialect.h"
#include "otk_parser/reader_messages.h"
#include "otk_parser/reader_state.h"
#include "otk_parser/schema_codes.h"

#include <climits>

namespace schema {
namespace {

int invalid_number() {
  yyerror(reader_text(kInvalidLength));
  dbparse_inc_error();
  return kInvalidNumber;
}

}  // namespace

int convertPosNumber(std::string_view word) {
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return invalid_number();
    int digit = c - '0';
    // Tested before multiplying, so the int cannot overflow: with a 32-bit int, 214748364 followed
    // by 7 passes and followed by 8 is refused.
    if (value > (INT_MAX - digit) / 10) return invalid_number();
    value = value * 10 + digit;
  }
  return value;
}

int convertNumber(std::string_view word) {
  if (word.empty() || word.front() != '-') return convertPosNumber(word);
  int value = convertPosNumber(word.substr(1));
  // A failure's -1 passes through unchanged, so "-1" and a bad word give the same result; only the
  // error count differs.
  return value > 0 ? -value : value;
}

}  // namespace schema
