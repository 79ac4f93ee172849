// A schema reader character source over bytes in memory, for tests, fuzz
// targets and benchmarks.
#pragma once

#include <string_view>

namespace memory_source {

// The bytes next_byte hands out from now on; they must outlive the parse.
void feed(std::string_view bytes);

// The next byte, or -1 after the last.
int next_byte();

}  // namespace memory_source
