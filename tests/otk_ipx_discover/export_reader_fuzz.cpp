// Fuzz target: the export reader with the real statement intake, on any
// bytes an agent could send.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "export_reader.h"
#include "oix.h"
#include "statement_intake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The characters the scanner drops are shown on standard output: not wanted here.
  static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  std::vector<char> bytes(data, data + size);
  bytes.push_back('\0');  // room for an empty reply; the NUL ends the input anyway
  FILE *stream = fmemopen(bytes.data(), size == 0 ? 1 : size, "r");
  if (stream == nullptr) return 0;
  parseExportStream(stream);
  std::fclose(stream);
  cur_oix.reset();
  oix_list.clear();
  return 0;
}
