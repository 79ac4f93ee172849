// Results of every block-file and disk B-tree call. No call throws: each
// returns one of these, and out-parameters are set only on kOk.
//
//   std::int32_t value;
//   rw::Status status = tree.find(key, &value);
//   if (status == rw::Status::kNotFound) { ... }          // a plain answer
//   else if (rw::isError(status)) report(rw::describe(status));
#pragma once

namespace rw {

enum class Status {
  kOk = 0,
  kNotFound,     // the key is not in the tree
  kDuplicate,    // the key is already in the tree; nothing was inserted
  kBadArgument,  // a parameter out of range, or an offset that names no block
  kClosed,       // the tree was closed already
  kIoError,      // the system refused an open, read or write (or an earlier write failed)
  kCorrupt,      // the file's bytes break the block-file or B-tree layout
  kTruncated,    // the file ends before what its header or a block promises
  kMismatch,     // the tree on disk was made with another key length, order or comparison
  kFileFull,     // a block would lie past the largest 32-bit offset
};

// kNotFound and kDuplicate are answers; everything but them and kOk is an error.
inline bool isError(Status status) {
  return status != Status::kOk && status != Status::kNotFound && status != Status::kDuplicate;
}

// A short English text for messages, such as "corrupt block file".
const char *describe(Status status);

}  // namespace rw
