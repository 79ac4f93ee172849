// Fuzz entry of the icon file reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trellik/icon_file.h"

// Parses any bytes as icon text and, if they are accepted, packs every row, so that the item
// indexing is exercised too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  trellik::IconLoad load = trellik::icon_parse(std::string_view(reinterpret_cast<const char *>(data), size));
  if (load.status != trellik::IconStatus::ok) return 0;
  for (int y = 0; y < load.image.height; ++y) (void)load.image.row_bytes(y);
  return 0;
}
