// Fuzz target: a reply of any bytes through the whole discovery run as a
// job takes it (object map, address index, database writes, run driver),
// once as a load and again as an update of what the load left, in a scratch
// database folder of this process. The database keeps what earlier inputs
// stored, as it does from job to job.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "discovery_scratch.h"
#include "export_reader.h"
#include "global.h"
#include "object_map.h"
#include "otk_db.h"
#include "tri_btrees.h"

namespace {

constexpr const char *kAgent = "127.0.28.99";

// Console lines go nowhere, and so do the characters the scanner drops
// (shown on standard output).
void silence() {
  global.consolePipe[1] = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
}

// One job on the saved reply: a load starts from an empty object map.
void run_job(const std::string &directory, bool load) {
  const std::string map_path = directory + kAgent + ".dat";
  const std::string index_path = directory + "otk_index.dat";
  if (load) EmptyIndexFile(map_path);
  EmptyIndexFile(index_path);
  if (!openObjectMap(map_path)) return;
  holdObjectMapRecords();
  {
    otkDB database(index_path);
    potkdb = &database;
    if (database.storeAndCreateIndex()) startIpxParser(kAgent, "0", (directory + "dumpfile").c_str());
    potkdb = nullptr;
  }
  closeObjectMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const DiscoveryScratch scratch;
  static const bool silenced = (silence(), true);
  (void)silenced;
  const std::string directory = scratch.userDir();
  FILE *reply = std::fopen((directory + "dumpfile").c_str(), "wb");
  if (reply == nullptr) return 0;
  const bool saved = size == 0 || std::fwrite(data, 1, size, reply) == size;
  if (std::fclose(reply) != 0 || !saved) return 0;
  run_job(directory, true);
  run_job(directory, false);
  return 0;
}
