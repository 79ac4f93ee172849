// Fuzz target: opening an object map file of any bytes, reading records
// out of it and writing one back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "object_map.h"
#include "oix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = "/tmp/otk_object_map_fuzz_" + std::to_string(getpid()) + ".dat";
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (openObjectMap(path)) {
    for (const char *id : {"B1", "L1", "L2", "ABCDEFGHIJKLMNOP"}) getObjectFromMap(id);
    mapTriplets record;
    record.insert("add-object", "nvl_box", "B9", "B9");
    record.insert("attribute", "name", "NEW");
    record.write();
    getObjectFromMap("B9");
    closeObjectMap();
  }
  oix_list.clear();
  std::remove(path.c_str());
  return 0;
}
