// Opens any bytes as a block file with its B-trees (an object map on the
// start block, or the three address trees listed in a 12-byte start block)
// and reads, inserts and removes keys, frees and allocates blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "rw/big_endian.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"

namespace {

// Each input is copied into a memory file and opened as a block file, and the size of its start
// block picks the path. Below 40 bytes the block is read as a list of three tree offsets;
// otherwise one tree is opened with default options. Both paths lead to exercise(), which ignores
// the results of finds and reads, since damaged input may fail there.
constexpr std::size_t kMostKeys = 64;

// One unnamed file per process, opened again through /proc for each input.
const std::string &scratchPath() {
  // The descriptor stays open for the life of the process, because the /proc path names the memory
  // file only while it is open.
  static const std::string path = [] {
    int fd = memfd_create("rw_fuzz", 0);
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

bool load(const uint8_t *data, size_t size) {
  FILE *out = fopen(scratchPath().c_str(), "w");
  if (out == nullptr) return false;
  const bool written = size == 0 || fwrite(data, 1, size, out) == size;
  return fclose(out) == 0 && written;
}

void exercise(rw::BlockFile &file, rw::DiskBTree &tree) {
  std::vector<std::pair<std::string, std::int32_t>> keys;
  tree.walk([&](std::string_view key, std::int32_t value) {
    if (keys.size() < kMostKeys) keys.emplace_back(key, value);
  });
  for (const auto &[key, value] : keys) {
    std::int32_t found = 0;
    tree.find(key, &found);
    std::vector<std::uint8_t> record;
    file.read(value, &record);
  }
  for (std::size_t i = 0; i < keys.size(); i += 2) {
    // A record is freed only once its key is out of the tree; if the removal fails, the key still
    // needs its block.
    if (tree.remove(keys[i].first) == rw::Status::kOk) file.deallocate(keys[i].second);
  }
  for (int i = 0; i < 24; ++i) {
    rw::Offset record = rw::kNoOffset;
    if (file.allocate(i * 5, &record) != rw::Status::kOk) break;
    // 7919 % 100 is 19, so the names run fuzz.0, fuzz.19, fuzz.38 and, for i = 6, fuzz.14:
    // distinct but out of order.
    if (tree.insert("fuzz." + std::to_string(i * 7919 % 100), record) != rw::Status::kOk) file.deallocate(record);
  }
  tree.walk([](std::string_view, std::int32_t) {});
  tree.close();
}

void exerciseIndex(rw::BlockFile &file) {
  std::vector<std::uint8_t> offsets;
  if (file.read(file.startBlock(), &offsets) != rw::Status::kOk || offsets.size() < 12) return;
  for (int i = 0; i < 3; ++i) {
    rw::BTreeOptions options;
    options.keyLength = 40;
    options.infoOffset = rw::loadInt32(offsets.data() + 4 * i);
    std::unique_ptr<rw::DiskBTree> tree;
    if (rw::DiskBTree::open(file, options, &tree) == rw::Status::kOk) exercise(file, *tree);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!load(data, size)) return 0;
  std::unique_ptr<rw::BlockFile> file;
  if (rw::BlockFile::open(scratchPath(), &file) != rw::Status::kOk) return 0;
  std::int32_t startBytes = 0;
  // The info record has a field at byte 36, so a start block under 40 bytes cannot hold one.
  if (file->startBlock() != rw::kNoOffset && file->dataSize(file->startBlock(), &startBytes) == rw::Status::kOk &&
      startBytes < 40) {
    exerciseIndex(*file);
    return 0;
  }
  std::unique_ptr<rw::DiskBTree> tree;
  if (rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree) == rw::Status::kOk) exercise(*file, *tree);
  return 0;
}
