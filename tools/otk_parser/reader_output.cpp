/*
 * Output funnels through the sized write_output, the one place that calls the current sink;
 * formatted text is completed in a stack buffer first, since a sink takes finished bytes.
 */
#include "otk_parser/reader_output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace schema {
namespace {

void write_stdout(OutputKind, const char *data, size_t size) { fwrite(data, 1, size, stdout); }

OutputSink current_sink = write_stdout;

}  // namespace

void set_output_sink(OutputSink sink) { current_sink = sink ? sink : write_stdout; }

void write_output(OutputKind kind, const char *data, size_t size) {
  // A sink is never called with zero bytes.
  if (size > 0) current_sink(kind, data, size);
}

void write_output(OutputKind kind, const char *text) { write_output(kind, text, std::strlen(text)); }

void printf_output(OutputKind kind, const char *format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) return;
  // A length of 256 already fails this test, because the terminating null needs a byte too.
  if (static_cast<size_t>(length) < sizeof small) {
    write_output(kind, small, static_cast<size_t>(length));
    return;
  }
  // Token traces carry whole words; those rarely exceed the small buffer.
  char large[4096];
  // The first vsnprintf used up the argument list, so it has to be started again.
  va_start(args, format);
  length = std::vsnprintf(large, sizeof large, format, args);
  va_end(args);
  // vsnprintf returns the untruncated length: for 5000 bytes, only the 4095 that fit are written.
  if (length > 0) write_output(kind, large, std::min<size_t>(static_cast<size_t>(length), sizeof large - 1));
}

}  // namespace schema
