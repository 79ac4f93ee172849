// A block file: one file of variable-sized blocks with a free list kept in
// the file itself, the store under the object maps and the address index.
// Callers work with data offsets (where a block's data starts); every
// offset and length read from the file is checked before it is used, so a
// corrupt or truncated file gives an error status, never a crash.
//
//   std::unique_ptr<rw::BlockFile> file;
//   if (rw::BlockFile::open(path, &file) != rw::Status::kOk) ...   // created when missing
//   rw::Offset record;
//   file->allocate(bytes.size(), &record);
//   file->write(record, bytes.data(), bytes.size());
//   std::vector<std::uint8_t> back;
//   file->read(record, &back);        // the block's whole data (may be a few bytes longer)
//   file->deallocate(record);         // merges with free neighbours, or shrinks the file's end
//
// A file is used by one thread; trees opened on it (rw/disk_btree.h) must be
// closed or destroyed before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rw/status.h"

namespace rw {

// A byte offset from the start of the file; kNoOffset means none.
using Offset = std::int32_t;
inline constexpr Offset kNoOffset = -1;

class FreeListNode;
class FreeNodeCache;

class BlockFile {
 public:
  // Opens `path` for update, creating it (mode 0666 less the umask) when
  // missing; an empty file is given a new header and an empty free list.
  // On kIoError errno tells why.
  static Status open(const std::string &path, std::unique_ptr<BlockFile> *out);

  BlockFile(const BlockFile &) = delete;
  BlockFile &operator=(const BlockFile &) = delete;
  ~BlockFile();  // closes the file; everything was written already

  // Makes a block with room for `dataBytes` bytes and gives its data offset.
  // The first block ever allocated becomes the file's start block.
  Status allocate(std::int32_t dataBytes, Offset *data);

  // Returns the block to the free list. kNoOffset and the start block are
  // never freed (kOk, nothing done).
  Status deallocate(Offset data);

  // The number of data bytes the block holds (its size less the size word).
  Status dataSize(Offset data, std::int32_t *bytes);

  // The block's data, as far as the file holds it: never longer than the
  // block, shorter only when the file ends inside the block.
  Status read(Offset data, std::vector<std::uint8_t> *bytes);

  // Writes `count` bytes at the start of the block's data; refused with
  // kBadArgument when they do not fit in the block.
  Status write(Offset data, const void *bytes, std::size_t count);

  // The data offset of the file's start block, kNoOffset until one exists.
  Offset startBlock() const { return start_; }
  // Just past the last block in use.
  Offset endOfData() const { return endOfData_; }
  const std::string &path() const { return path_; }
  // errno of the last system call that failed, 0 when none did.
  int systemError() const { return systemError_; }

 private:
  friend class DiskBTree;

  BlockFile(std::string path, int fd);
  Status initialise();
  Status createHeader();
  Status readHeader();
  Status writeHeaderWord(std::size_t at, std::int32_t value);

  Status readBytes(Offset at, void *bytes, std::size_t count);
  Status writeBytes(Offset at, const void *bytes, std::size_t count);
  Status blockSize(Offset block, std::int32_t *size);

  Status readNode(Offset at, FreeListNode *node);
  Status writeNode(const FreeListNode &node);
  Status moveToNextNode();
  Status takeFromFreeList(std::int32_t size, Offset *block, std::int32_t *taken, bool *found);
  Status placeAtEnd(std::int32_t size, Offset *block);
  Status freeRange(Offset block, std::int32_t size);
  Status addNode(Offset block, std::int32_t size);
  Status dropEmptyNode();
  std::size_t maxNodes() const;

  std::string path_;
  int fd_ = -1;
  std::int64_t fileSize_ = 0;
  Offset start_ = kNoOffset;
  Offset endOfData_ = 0;
  int systemError_ = 0;
  bool writeFailed_ = false;
  std::unique_ptr<FreeListNode> inHand_;
  std::unique_ptr<FreeNodeCache> nodes_;
};

}  // namespace rw
