/*
 * Measures the formatted text first, then formats it into a buffer of that size, so long lines are
 * not cut.
 */
#include "console_line.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "global.h"

void PutConsoleLine(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list measure;
  // Measuring uses up a va_list, so it gets a copy.
  va_copy(measure, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length >= 0) {
    std::vector<char> line(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, arguments);
    global.put(line.data());
  }
  va_end(arguments);
}
