// Reading a decimal number from the start of a text, as schedule fields are
// read: leading blanks skipped, whatever follows the digits ignored.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>

// False when the number does not fit an int.
inline bool ReadDecimal(const char *text, int *value) {
  errno = 0;
  long number = std::strtol(text, nullptr, 10);
  if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  *value = static_cast<int>(number);
  return true;
}
