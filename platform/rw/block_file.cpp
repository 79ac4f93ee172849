/*
 * Manages variable-sized blocks inside one file, reusing freed space through a ring of free-list
 * nodes. A header holds the start offset, the end of the data and a tag, and is followed by the
 * first node and then the blocks. A block begins with a word giving its full size, and callers
 * hold the offset just past that word. One node is kept in hand, and searches start from it and go
 * round the ring. Changes go straight to the file, and once a write has failed, later writes are
 * refused.
 */
#include "rw/block_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_layout.h"
#include "free_list_node.h"
#include "rw/big_endian.h"

namespace rw {

using namespace layout;

// Creates the file if it does not exist. On failure out is left untouched, and the local object
// closes the descriptor.
Status BlockFile::open(const std::string &path, std::unique_ptr<BlockFile> *out) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::kIoError;
  std::unique_ptr<BlockFile> file(new BlockFile(path, fd));
  Status status = file->initialise();
  if (status != Status::kOk) return status;
  *out = std::move(file);
  return Status::kOk;
}

BlockFile::BlockFile(std::string path, int fd)
    : path_(std::move(path)), fd_(fd), inHand_(std::make_unique<FreeListNode>()), nodes_(std::make_unique<FreeNodeCache>()) {}

BlockFile::~BlockFile() {
  if (fd_ >= 0) ::close(fd_);
}

// An empty file is set up as new; one that is shorter than a fresh file's header and first node is
// rejected as truncated.
Status BlockFile::initialise() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    systemError_ = errno;
    return Status::kIoError;
  }
  fileSize_ = st.st_size;
  if (fileSize_ == 0) return createHeader();
  if (fileSize_ < kNewFileBytes) return Status::kTruncated;
  return readHeader();
}

// Header and first node go out in one buffer. No start block exists yet, and the data ends where
// the first block would begin.
Status BlockFile::createHeader() {
  std::uint8_t bytes[kNewFileBytes];
  storeInt32(bytes + kStartWord, kNoOffset);
  storeInt32(bytes + kEndWord, kFirstBlock);
  storeInt32(bytes + kTagWord, kFreeListTag);
  FreeListNode first;
  first.serialize(bytes + kFirstNode);
  start_ = kNoOffset;
  endOfData_ = kFirstBlock;
  *inHand_ = first;
  return writeBytes(0, bytes, sizeof bytes);
}

Status BlockFile::readHeader() {
  std::uint8_t bytes[kHeaderBytes];
  Status status = readBytes(0, bytes, sizeof bytes);
  if (status != Status::kOk) return status;
  if (loadInt32(bytes + kTagWord) != kFreeListTag) return Status::kCorrupt;
  start_ = loadInt32(bytes + kStartWord);
  endOfData_ = loadInt32(bytes + kEndWord);
  if (!isBlockStart(kFirstBlock, std::int64_t{endOfData_} - kFirstBlock, endOfData_) || endOfData_ % kBlockAlignment != 0)
    return Status::kCorrupt;
  // The start word holds a data offset, so the size word is subtracted to get the block. kNoOffset
  // means nothing has been allocated yet.
  if (start_ != kNoOffset && !isBlockStart(std::int64_t{start_} - kSizeWordBytes, kSizeWordBytes, endOfData_))
    return Status::kCorrupt;
  // The file may end inside the last block's final word, never earlier.
  if (endOfData_ > ((fileSize_ + kBlockAlignment - 1) & ~std::int64_t{kBlockAlignment - 1}))
    return Status::kTruncated;
  return readNode(kFirstNode, inHand_.get());
}

// Callers update their copy in memory only after this succeeds, so the two do not part when the
// write fails.
Status BlockFile::writeHeaderWord(std::size_t at, std::int32_t value) {
  std::uint8_t word[4];
  storeInt32(word, value);
  return writeBytes(static_cast<Offset>(at), word, sizeof word);
}

// pread may return fewer bytes than asked, hence the loop. Reaching the end of the file early is
// reported as kTruncated.
Status BlockFile::readBytes(Offset at, void *bytes, std::size_t count) {
  auto *cursor = static_cast<std::uint8_t *>(bytes);
  off_t position = at;
  while (count > 0) {
    ssize_t got = ::pread(fd_, cursor, count, position);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      systemError_ = errno;
      return Status::kIoError;
    }
    if (got == 0) return Status::kTruncated;
    cursor += got;
    position += got;
    count -= static_cast<std::size_t>(got);
  }
  return Status::kOk;
}

Status BlockFile::writeBytes(Offset at, const void *bytes, std::size_t count) {
  // After a failed write the file may be half changed: change nothing more.
  if (writeFailed_) return Status::kIoError;
  const auto *cursor = static_cast<const std::uint8_t *>(bytes);
  off_t position = at;
  while (count > 0) {
    ssize_t put = ::pwrite(fd_, cursor, count, position);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write of zero bytes sets no errno, so EIO stands in for it; retrying could loop forever.
      systemError_ = put < 0 ? errno : EIO;
      writeFailed_ = true;
      return Status::kIoError;
    }
    cursor += put;
    position += put;
    count -= static_cast<std::size_t>(put);
  }
  fileSize_ = std::max<std::int64_t>(fileSize_, position);
  return Status::kOk;
}

// The size includes the size word. It is checked against alignment and the end of the data before
// it is handed out, and size is not set on failure.
Status BlockFile::blockSize(Offset block, std::int32_t *size) {
  if (!isBlockStart(block, kSizeWordBytes, endOfData_)) return Status::kBadArgument;
  std::uint8_t word[4];
  Status status = readBytes(block, word, sizeof word);
  if (status != Status::kOk) return status;
  std::int32_t bytes = loadInt32(word);
  if (bytes < kSizeWordBytes || bytes % kBlockAlignment != 0 || !isBlockStart(block, bytes, endOfData_))
    return Status::kCorrupt;
  *size = bytes;
  return Status::kOk;
}

Status BlockFile::dataSize(Offset data, std::int32_t *bytes) {
  // Keeps the subtraction below from landing in the header or the first node.
  if (data < kFirstBlock + kSizeWordBytes) return Status::kBadArgument;
  std::int32_t size = 0;
  Status status = blockSize(data - kSizeWordBytes, &size);
  if (status != Status::kOk) return status;
  *bytes = size - kSizeWordBytes;
  return Status::kOk;
}

Status BlockFile::read(Offset data, std::vector<std::uint8_t> *bytes) {
  std::int32_t size = 0;
  Status status = dataSize(data, &size);
  if (status != Status::kOk) return status;
  // The file may end inside the last block, so the result can be shorter than dataSize reports:
  // data at 100 with size 12 in a file of 110 bytes yields 10 bytes.
  std::int64_t present = std::clamp<std::int64_t>(fileSize_ - data, 0, size);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(present));
  status = readBytes(data, buffer.data(), buffer.size());
  if (status != Status::kOk) return status;
  *bytes = std::move(buffer);
  return Status::kOk;
}

// A shorter write leaves the rest of the block as it was; a longer one is refused because it would
// run into the next block.
Status BlockFile::write(Offset data, const void *bytes, std::size_t count) {
  std::int32_t size = 0;
  Status status = dataSize(data, &size);
  if (status != Status::kOk) return status;
  if (count > static_cast<std::size_t>(size)) return Status::kBadArgument;
  return writeBytes(data, bytes, count);
}

// Tries the free list first and extends the data only when no node can supply the space.
Status BlockFile::allocate(std::int32_t dataBytes, Offset *data) {
  if (dataBytes < 0) return Status::kBadArgument;
  const std::int64_t wanted = blockSizeFor(dataBytes);
  // Offsets and sizes are stored as 32-bit words, so the sum is done in 64 bits and checked before
  // narrowing.
  if (wanted > INT32_MAX) return Status::kFileFull;
  Offset block = kNoOffset;
  std::int32_t size = 0;
  bool found = false;
  Status status = takeFromFreeList(static_cast<std::int32_t>(wanted), &block, &size, &found);
  if (status == Status::kOk && !found) {
    size = static_cast<std::int32_t>(wanted);
    status = placeAtEnd(size, &block);
  }
  if (status != Status::kOk) return status;
  std::uint8_t word[4];
  // Records the size the free list reports as taken, which is what a later deallocate gives back.
  storeInt32(word, size);
  status = writeBytes(block, word, sizeof word);
  if (status != Status::kOk) return status;
  // With no start block recorded, this one becomes it. deallocate then treats a request to free it
  // as a successful no-op.
  if (start_ == kNoOffset) {
    status = writeHeaderWord(kStartWord, block + kSizeWordBytes);
    if (status != Status::kOk) return status;
    start_ = block + kSizeWordBytes;
  }
  *data = block + kSizeWordBytes;
  return Status::kOk;
}

Status BlockFile::deallocate(Offset data) {
  if (data == kNoOffset || data == start_) return Status::kOk;
  if (data < kFirstBlock + kSizeWordBytes) return Status::kBadArgument;
  std::int32_t size = 0;
  Status status = blockSize(data - kSizeWordBytes, &size);
  if (status != Status::kOk) return status;
  return freeRange(data - kSizeWordBytes, size);
}

std::size_t BlockFile::maxNodes() const {
  // Every node past the first fills a block of its own.
  return static_cast<std::size_t>((endOfData_ - kFirstBlock) / kNodeBytes) + 1;
}

// Looks in the cache first. A node from the file is cached only after it parses, so a damaged one
// is not kept.
Status BlockFile::readNode(Offset at, FreeListNode *node) {
  if (nodes_->get(at, node)) return Status::kOk;
  std::uint8_t bytes[kNodeBytes];
  Status status = readBytes(at, bytes, sizeof bytes);
  if (status == Status::kOk) status = FreeListNode::parse(bytes, at, endOfData_, node);
  if (status == Status::kOk) nodes_->put(*node);
  return status;
}

Status BlockFile::writeNode(const FreeListNode &node) {
  std::uint8_t bytes[kNodeBytes];
  node.serialize(bytes);
  Status status = writeBytes(node.at(), bytes, sizeof bytes);
  if (status == Status::kOk) nodes_->put(node);
  return status;
}

// Overwrites the node in hand without saving it, so changes to it have to be written before moving
// on.
Status BlockFile::moveToNextNode() { return readNode(inHand_->next(), inHand_.get()); }

Status BlockFile::takeFromFreeList(std::int32_t size, Offset *block, std::int32_t *taken, bool *found) {
  const Offset first = inHand_->at();
  // The ring is walked from the node in hand until the next one would be the starting node. The
  // count stops a damaged ring that never returns there.
  for (std::size_t visited = 0; visited <= maxNodes(); ++visited) {
    if (inHand_->take(size, block, taken)) {
      *found = true;
      // An emptied node leaves the ring, except the first node when it is alone, since the ring
      // needs at least one.
      const bool loneFirst = inHand_->at() == kFirstNode && inHand_->next() == kFirstNode;
      if (inHand_->empty() && !loneFirst) return dropEmptyNode();
      return writeNode(*inHand_);
    }
    if (inHand_->next() == first) {
      *found = false;
      return Status::kOk;
    }
    Status status = moveToNextNode();
    if (status != Status::kOk) return status;
  }
  return Status::kCorrupt;  // the ring does not close
}

Status BlockFile::placeAtEnd(std::int32_t size, Offset *block) {
  const std::int64_t end = std::int64_t{endOfData_} + size;
  if (end > INT32_MAX) return Status::kFileFull;
  // The file covers every block it lists, written or not.
  if (end > fileSize_) {
    // ftruncate does not pass through writeBytes, so the earlier-failure check is repeated here.
    if (writeFailed_) return Status::kIoError;
    if (::ftruncate(fd_, end) != 0) {
      systemError_ = errno;
      writeFailed_ = true;
      return Status::kIoError;
    }
    fileSize_ = end;
  }
  // The file is lengthened before the end word moves, so the header does not claim data beyond the
  // end of the file.
  Status status = writeHeaderWord(kEndWord, static_cast<Offset>(end));
  if (status != Status::kOk) return status;
  *block = endOfData_;
  endOfData_ = static_cast<Offset>(end);
  return Status::kOk;
}

Status BlockFile::freeRange(Offset block, std::int32_t size) {
  // A range at the very end needs no free-list entry; the end moves back instead. With the end at
  // 200, freeing 40 bytes at 160 makes it 160.
  if (std::int64_t{block} + size >= endOfData_) {
    Status status = writeHeaderWord(kEndWord, block);
    if (status == Status::kOk) endOfData_ = block;
    return status;
  }
  const Offset first = inHand_->at();
  for (std::size_t visited = 0; visited <= maxNodes(); ++visited) {
    switch (inHand_->absorb(block, size)) {
      case Absorb::kTaken: return writeNode(*inHand_);
      case Absorb::kOverlap: return Status::kBadArgument;
      // Leaves just the switch; the walk goes on to the next node.
      case Absorb::kNoRoom: break;
    }
    // No node had room, so a new one is linked in after the last node visited.
    if (inHand_->next() == first) return addNode(block, size);
    Status status = moveToNextNode();
    if (status != Status::kOk) return status;
  }
  return Status::kCorrupt;
}

Status BlockFile::addNode(Offset block, std::int32_t size) {
  Offset data = kNoOffset;
  // The size word is subtracted because allocate adds it again. The range being freed is not
  // listed yet, so the node cannot be placed inside it.
  Status status = allocate(kNodeBytes - kSizeWordBytes, &data);
  if (status != Status::kOk) return status;
  const Offset nodeAt = data - kSizeWordBytes;
  FreeListNode added(nodeAt);
  // Read after allocate, which may itself have changed which node is in hand or dropped one.
  added.setNext(inHand_->next());
  added.reset(block, size);
  // The new node is written before anything points to it.
  status = writeNode(added);
  if (status != Status::kOk) return status;
  inHand_->setNext(nodeAt);
  status = writeNode(*inHand_);
  if (status != Status::kOk) return status;
  *inHand_ = added;
  return Status::kOk;
}

// Called with the emptied node in hand. The ring is closed around it before its block is freed, so
// freeRange cannot record space in the node that is leaving.
Status BlockFile::dropEmptyNode() {
  const Offset leaving = inHand_->at();
  if (leaving == kFirstNode) {
    // The first node never moves: the next node's contents take its place.
    const Offset next = inHand_->next();
    Status status = readNode(next, inHand_.get());
    if (status != Status::kOk) return status;
    // A second node pointing at itself would leave the first node pointing at the block about to
    // be freed, with no way back round the ring.
    if (inHand_->next() == next) return Status::kCorrupt;
    inHand_->moveTo(kFirstNode);
    status = writeNode(*inHand_);
    if (status != Status::kOk) return status;
    // The block may soon hold other data, so the cached node at this offset must go first.
    nodes_->forget(next);
    return freeRange(next, kNodeBytes);
  }
  const Offset next = inHand_->next();
  // Links run one way, so the predecessor is found by walking from the first node until one points
  // at the leaving node.
  Status status = readNode(kFirstNode, inHand_.get());
  for (std::size_t visited = 0; status == Status::kOk && inHand_->next() != leaving; ++visited) {
    if (visited > maxNodes()) return Status::kCorrupt;
    status = moveToNextNode();
  }
  if (status != Status::kOk) return status;
  // The predecessor skips the leaving node, and this link is written before the block is released.
  inHand_->setNext(next);
  status = writeNode(*inHand_);
  if (status != Status::kOk) return status;
  nodes_->forget(leaving);
  return freeRange(leaving, kNodeBytes);
}

}  // namespace rw
