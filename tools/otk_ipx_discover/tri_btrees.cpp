/*
 * Builds or reopens three B-trees inside one block file and stores the name records that their
 * entries point at. The constructor opens the file, then either creates the trees and saves the
 * offsets of their info records, or reads those offsets back and opens each tree from its own. A
 * failure at either stage leaves usable() at 0 and the tree pointers null, so tree() may be called
 * only after usable() has answered 1.
 */
#include "tri_btrees.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "common/safe_file.h"
#include "rw/big_endian.h"

namespace {

// One 32-bit offset for each of the three trees: 3 * 4 = 12.
constexpr std::int32_t kOffsetBlockBytes = 12;
constexpr std::int32_t kNameLengthBytes = 4;

rw::BTreeOptions index_tree_options(rw::CreateMode mode, rw::Offset info) {
  rw::BTreeOptions options;
  options.cacheBlocks = 10;
  options.createMode = mode;
  options.keyLength = 40;
  options.order = rw::KeyOrder::kText;
  options.infoOffset = info;
  options.halfOrder = 10;
  options.minimumFill = 10;
  return options;
}

}  // namespace

triBTrees::triBTrees(const std::string &path, int mode) {
  usable_ = 1;
  if (rw::BlockFile::open(path, &file_) != rw::Status::kOk) {
    usable_ = 0;
    return;
  }
  bool ready = mode == kCreateNew ? createTrees() : reopenTrees();
  if (!ready) release();
}

triBTrees::~triBTrees() { release(); }

// The trees work on *file_, so they are closed before the file goes. A failed set-up may leave
// some of them unopened, hence the null test; the destructor's second call then finds nothing left
// to close.
void triBTrees::release() {
  for (auto &tree : trees_) {
    if (tree) tree->close();
    tree.reset();
  }
  file_.reset();
  usable_ = 0;
}

bool triBTrees::openTree(int kind, rw::CreateMode mode, rw::Offset info) {
  if (rw::DiskBTree::open(*file_, index_tree_options(mode, info), &trees_[kind]) != rw::Status::kOk)
    return false;
  infoOffsets_[kind] = trees_[kind]->infoOffset();
  return true;
}

bool triBTrees::createTrees() {
  rw::Offset offsetBlock = rw::kNoOffset;
  // Allocated ahead of the trees so that it becomes the start block, which is where reopenTrees()
  // looks for the offsets.
  if (file_->allocate(kOffsetBlockBytes, &offsetBlock) != rw::Status::kOk) return false;
  for (int kind = 0; kind < kIndexTrees; ++kind)
    if (!openTree(kind, rw::CreateMode::kCreate, rw::kNoOffset)) return false;
  std::uint8_t offsets[kOffsetBlockBytes];
  // openTree() has filled infoOffsets_ by now, which is why the block is written last. The
  // physical tree, kind 2, takes bytes 8 to 11.
  for (int kind = 0; kind < kIndexTrees; ++kind) rw::storeInt32(offsets + 4 * kind, infoOffsets_[kind]);
  return file_->write(offsetBlock, offsets, sizeof offsets) == rw::Status::kOk;
}

bool triBTrees::reopenTrees() {
  std::vector<std::uint8_t> offsets;
  if (file_->startBlock() == rw::kNoOffset) return false;
  if (file_->read(file_->startBlock(), &offsets) != rw::Status::kOk) return false;
  // A shorter block would let the loop below read past the end of the vector.
  if (offsets.size() < static_cast<std::size_t>(kOffsetBlockBytes)) return false;
  for (int kind = 0; kind < kIndexTrees; ++kind)
    if (!openTree(kind, rw::CreateMode::kAutoCreate, rw::loadInt32(offsets.data() + 4 * kind)))
      return false;
  return true;
}

std::optional<rw::Offset> triBTrees::writeNameRecord(const std::string &name) {
  // The length comes first, then the characters without a terminator: "abc" takes 4 + 3 = 7 bytes.
  std::vector<std::uint8_t> record(kNameLengthBytes + name.size());
  rw::storeUint32(record.data(), static_cast<std::uint32_t>(name.size()));
  std::copy(name.begin(), name.end(), record.begin() + kNameLengthBytes);
  rw::Offset offset = rw::kNoOffset;
  if (file_->allocate(static_cast<std::int32_t>(record.size()), &offset) != rw::Status::kOk)
    return std::nullopt;
  if (file_->write(offset, record.data(), record.size()) != rw::Status::kOk) return std::nullopt;
  return offset;
}

std::optional<std::string> triBTrees::readNameRecord(rw::Offset offset) {
  std::vector<std::uint8_t> record;
  if (file_->read(offset, &record) != rw::Status::kOk) return std::nullopt;
  if (record.size() < static_cast<std::size_t>(kNameLengthBytes)) return std::nullopt;
  std::uint32_t length = rw::loadUint32(record.data());
  // The check above keeps this subtraction from wrapping. In a block of 12 bytes a stored length
  // of up to 8 is accepted, and bytes after the name are ignored.
  if (length > record.size() - kNameLengthBytes) return std::nullopt;
  return std::string(record.begin() + kNameLengthBytes, record.begin() + kNameLengthBytes + length);
}

void triBTrees::freeNameRecord(rw::Offset offset) { file_->deallocate(offset); }

bool EmptyIndexFile(const std::string &path) {
  // Without O_CREAT a missing file is not made; it ends in ENOENT, which counts as success.
  otk::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (fd.valid()) return true;
  return errno == ENOENT;
}
