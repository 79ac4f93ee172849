/*
 * Fills a record field only after measuring the text, NUL included, against its width.
 */
#include "server.h"

#include <cstring>

bool copyServerField(char *field, std::size_t width, const char *text) {
  const std::size_t length = std::strlen(text);
  if (length >= width) return false;
  std::memcpy(field, text, length + 1);
  return true;
}
