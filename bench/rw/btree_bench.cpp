// Times a million inserts, finds and removes of 16-byte keys in an object
// map file (the map's own parameters) and prints operations per second.
// Usage: rw_btree_bench [keys [directory]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rw/block_file.h"
#include "rw/disk_btree.h"

namespace {

constexpr std::size_t kDefaultKeys = 1000000;

// The three fields have fixed widths of 4, 5 and 5 hex digits, which with two colons make exactly
// 16 characters plus the terminator. Key 1 is "0001:01eef:00001". The last field alone repeats
// only after 1048576 keys, so the default million are all distinct.
std::vector<std::string> makeKeys(std::size_t count) {
  std::vector<std::string> keys;
  keys.reserve(count);
  char text[17];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "%04zx:%05zx:%05zx", i % 0xffff, (i * 7919) % 0xfffff, i & 0xfffff);
    keys.emplace_back(text, 16);
  }
  return keys;
}

// The keys come by value, so each phase shuffles its own copy, while the generator comes by
// reference and moves on, giving each phase a different order. Copying and shuffling happen before
// the clock starts.
template <typename Step>
bool timed(const char *name, std::vector<std::string> keys, std::mt19937 &random, Step step) {
  std::shuffle(keys.begin(), keys.end(), random);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The second argument is the key's position in the shuffled order; the insert phase stores it
    // as the value. The first failure ends the phase without printing a rate.
    if (!step(keys[i], static_cast<std::int32_t>(i))) {
      std::fprintf(stderr, "%s failed at key %zu\n", name, i);
      return false;
    }
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%-8s %9zu keys  %7.3f s  %10.0f operations/s\n", name, keys.size(), seconds.count(),
              static_cast<double>(keys.size()) / seconds.count());
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : kDefaultKeys;
  const std::filesystem::path dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
  // The process id in the name keeps runs that go on at the same time from sharing a file.
  const std::string path = (dir / ("rw_btree_bench." + std::to_string(getpid()) + ".dat")).string();
  // A file left under this name would otherwise be opened with its old keys in it.
  std::filesystem::remove(path);
  std::unique_ptr<rw::BlockFile> file;
  // The tree works on the open file, so it is declared second and is destroyed first on the early
  // return too.
  std::unique_ptr<rw::DiskBTree> tree;
  if (rw::BlockFile::open(path, &file) != rw::Status::kOk ||
      rw::DiskBTree::open(*file, rw::BTreeOptions{}, &tree) != rw::Status::kOk) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  const std::vector<std::string> keys = makeKeys(count);
  // The fixed seed makes the orders repeatable from run to run with the same standard library.
  std::mt19937 random(1486);
  bool ok = timed("insert", keys, random, [&](const std::string &key, std::int32_t value) {
    return tree->insert(key, value) == rw::Status::kOk;
  });
  // The size is taken here, before the removes, whereas the entry count and end of data printed
  // below are read after them.
  const auto fileBytes = std::filesystem::file_size(path);
  // Each later phase is skipped once one has failed. Only the status of a find is checked, not the
  // value it returns.
  ok = ok && timed("find", keys, random, [&](const std::string &key, std::int32_t) {
    std::int32_t value = 0;
    return tree->find(key, &value) == rw::Status::kOk;
  });
  ok = ok && timed("remove", keys, random, [&](const std::string &key, std::int32_t) {
    return tree->remove(key) == rw::Status::kOk;
  });
  std::printf("file     %9.1f MB after the inserts, %d keys left, end of data %d\n",
              static_cast<double>(fileBytes) / 1e6, tree->entries(), file->endOfData());
  // The tree goes before the file it was opened on, and both are closed before the path is
  // deleted.
  tree.reset();
  file.reset();
  std::filesystem::remove(path);
  return ok ? 0 : 1;
}
