/*
 * Walks a position over a borrowed view, returning bytes as 0 to 255 so that 0xFF differs from the
 * end mark -1.
 */
#include "memory_source.h"

namespace memory_source {
namespace {

std::string_view input;
size_t position = 0;

}  // namespace

void feed(std::string_view bytes) {
  input = bytes;
  position = 0;
}

int next_byte() { return position < input.size() ? static_cast<unsigned char>(input[position++]) : -1; }

}  // namespace memory_source
