// Where the schema reader's output goes: its echo of the input, the lines a
// program inserts into that echo, and its own messages.  Everything goes to
// standard output unless a sink is set (tests and fuzz targets separate the
// kinds to check the copy).
#pragma once

#include <cstddef>

namespace schema {

enum class OutputKind {
  echo,          // bytes of the input, as read
  inserted,      // text a program inserts before an input byte
  line_number,   // the "Line %3d: " before each line
  message,       // errors and token traces
  end_of_input,  // the line feed printed when the input ends
};

using OutputSink = void (*)(OutputKind kind, const char *data, size_t size);

// A null sink restores standard output.
void set_output_sink(OutputSink sink);

void write_output(OutputKind kind, const char *data, size_t size);
void write_output(OutputKind kind, const char *text);
[[gnu::format(printf, 2, 3)]] void printf_output(OutputKind kind, const char *format, ...);

}  // namespace schema
