// Writes the fuzz corpus: small, sound object maps and an address index,
// made through the library itself. Run with the corpus directory.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rw/big_endian.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"

namespace {

// The tree is opened on the file, so it is declared after it: members are destroyed in reverse
// order, which closes the tree while its file still exists.
struct Map {
  std::unique_ptr<rw::BlockFile> file;
  std::unique_ptr<rw::DiskBTree> tree;
};

// Deletes what an earlier run left at the path, so each map starts from nothing; a failed removal
// is ignored because the file may not be there. The file must be opened first, since the tree is
// opened on it.
bool openMap(const std::string &path, Map *map) {
  std::remove(path.c_str());
  return rw::BlockFile::open(path, &map->file) == rw::Status::kOk &&
         rw::DiskBTree::open(*map->file, rw::BTreeOptions{}, &map->tree) == rw::Status::kOk;
}

// A record block holding `text`, filed under `key`.
bool addRecord(Map &map, const std::string &key, const std::string &text) {
  // The order matters: allocate gives the offset, write fills the block there, and insert files
  // that offset under the key. A failing step stops the chain, so no key is filed for a block that
  // was not written.
  rw::Offset at = rw::kNoOffset;
  return map.file->allocate(static_cast<std::int32_t>(text.size()), &at) == rw::Status::kOk &&
         map.file->write(at, text.data(), text.size()) == rw::Status::kOk &&
         map.tree->insert(key, at) == rw::Status::kOk;
}

bool writeMaps(const std::string &dir) {
  Map empty, box, grown, ring;
  if (!openMap(dir + "/empty_map.dat", &empty) || !openMap(dir + "/box_map.dat", &box) ||
      !openMap(dir + "/two_levels.dat", &grown) || !openMap(dir + "/two_node_ring.dat", &ring))
    return false;
  for (const char *id : {"box.17", "port.17.1", "port.17.2"})
    if (!addRecord(box, id, std::string("record of ") + id)) return false;
  // The keys run from id.1000 to id.1059, all of one width, so their text order is also their
  // number order.
  for (int i = 0; i < 60; ++i)
    if (!addRecord(grown, "id." + std::to_string(1000 + i), "r" + std::to_string(i))) return false;
  // Takes out every third key, i = 0, 3, ... 57: 20 of the 60 go and 40 stay.
  for (int i = 0; i < 60; i += 3)
    if (grown.tree->remove("id." + std::to_string(1000 + i)) != rw::Status::kOk) return false;
  std::vector<rw::Offset> victims;
  // Each victim is allocated just before a spacer that is kept, so the victims freed below were
  // not allocated one right after another.
  for (int i = 0; i < 34; ++i) {
    if (!addRecord(ring, "k" + std::to_string(i), "victim") || !addRecord(ring, "s" + std::to_string(i), "spacer"))
      return false;
    std::int32_t at = 0;
    ring.tree->find("k" + std::to_string(i), &at);
    victims.push_back(at);
  }
  // The key goes before its block is deallocated, so the tree does not name a freed block in
  // between. The 34 spacers stay filed.
  for (int i = 0; i < 34; ++i) {
    if (ring.tree->remove("k" + std::to_string(i)) != rw::Status::kOk || ring.file->deallocate(victims[i]) != rw::Status::kOk)
      return false;
  }
  return true;
}

bool writeIndex(const std::string &path) {
  std::remove(path.c_str());
  std::unique_ptr<rw::BlockFile> file;
  if (rw::BlockFile::open(path, &file) != rw::Status::kOk) return false;
  rw::Offset offsets = rw::kNoOffset;
  // Room for three 4-byte offsets, one for each tree, stored at bytes 0, 4 and 8 in the order the
  // trees are opened.
  if (file->allocate(12, &offsets) != rw::Status::kOk) return false;
  rw::BTreeOptions options;
  options.keyLength = 40;
  options.createMode = rw::CreateMode::kCreate;
  std::vector<std::unique_ptr<rw::DiskBTree>> trees(3);
  std::uint8_t words[12];
  for (int i = 0; i < 3; ++i) {
    if (rw::DiskBTree::open(*file, options, &trees[i]) != rw::Status::kOk) return false;
    rw::storeInt32(words + 4 * i, trees[i]->infoOffset());
  }
  if (file->write(offsets, words, sizeof words) != rw::Status::kOk) return false;
  const std::string name = "FS1";
  // Four bytes for the length and three for the letters of FS1, with no terminator: 4 + 3 = 7. A
  // longer name needs a larger array.
  std::uint8_t record[7];
  rw::storeUint32(record, static_cast<std::uint32_t>(name.size()));
  std::copy(name.begin(), name.end(), record + 4);
  rw::Offset owner = rw::kNoOffset;
  if (file->allocate(sizeof record, &owner) != rw::Status::kOk || file->write(owner, record, sizeof record) != rw::Status::kOk)
    return false;
  // Row i goes into tree i, and all six addresses lead to the same owner record. The longest has
  // 21 characters, within the keyLength of 40.
  const char *addresses[3][2] = {{"127.0.23.5", "127.0.23.6"}, {"0000ABCD:00001B2C3D4E", "0000ABCE:00001B2C3D4F"},
                                 {"00001B2C3D4E", "00001B2C3D4F"}};
  for (int i = 0; i < 3; ++i)
    for (const char *address : addresses[i])
      if (trees[i]->insert(address, owner) != rw::Status::kOk) return false;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  if (!writeMaps(dir) || !writeIndex(dir + "/address_index.dat")) {
    std::fprintf(stderr, "%s: could not write the corpus in %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
