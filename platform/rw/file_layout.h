// Where everything lies in a block file. These values are the file format:
// files written by earlier runs must stay readable, so none may change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rw/block_file.h"

namespace rw::layout {

// File header: three words at offset 0.
inline constexpr std::size_t kHeaderBytes = 12;
inline constexpr std::size_t kStartWord = 0;      // data offset of the start block
inline constexpr std::size_t kEndWord = 4;        // just past the last block in use
inline constexpr std::size_t kTagWord = 8;        // free-list format tag
inline constexpr std::int32_t kFreeListTag = 268;

// Free-list node: the first one right after the header, the others each in
// a block of its own, written over the block's size word.
inline constexpr Offset kFirstNode = 12;
inline constexpr std::int32_t kNodeBytes = 268;
inline constexpr std::uint16_t kNodeMagic = 0x1235;
inline constexpr int kNodeEntries = 32;
inline constexpr std::size_t kNodeMagicAt = 0;
inline constexpr std::size_t kNodeOffsetsAt = 4;
inline constexpr std::size_t kNodeSizesAt = 132;
inline constexpr std::size_t kNodeCountAt = 260;
inline constexpr std::size_t kNodeNextAt = 264;

// Blocks: a size word, then the data. Sizes are multiples of 4.
inline constexpr Offset kFirstBlock = 280;
inline constexpr std::int32_t kSizeWordBytes = 4;
inline constexpr std::int32_t kBlockAlignment = 4;
// An entry that would keep less than this after a cut is taken whole.
inline constexpr std::int32_t kSmallestRemainder = 8;
// A new file: the header and an empty first node.
inline constexpr std::int32_t kNewFileBytes = kFirstBlock;

// B-tree info record, in the data of its block.
inline constexpr std::int32_t kInfoBytes = 40;
inline constexpr std::int32_t kInfoVersion = 512;
inline constexpr std::size_t kInfoRootAt = 0;
inline constexpr std::size_t kInfoReserved1At = 4;
inline constexpr std::size_t kInfoVersionAt = 8;
inline constexpr std::size_t kInfoEntriesAt = 12;
inline constexpr std::size_t kInfoKeyLengthAt = 16;
inline constexpr std::size_t kInfoHalfOrderAt = 20;
inline constexpr std::size_t kInfoMinimumFillAt = 24;
inline constexpr std::size_t kInfoReserved2At = 28;
inline constexpr std::size_t kInfoReserved3At = 32;
inline constexpr std::size_t kInfoFlagsAt = 36;
inline constexpr std::int32_t kInfoReservedValue = -1;
inline constexpr std::int32_t kFlagByteOrder = 1;

// The total size of a block for `dataBytes` of data: n + 4 rounded up to 4.
inline constexpr std::int64_t blockSizeFor(std::int64_t dataBytes) {
  return (dataBytes + kSizeWordBytes + kBlockAlignment - 1) & ~std::int64_t{kBlockAlignment - 1};
}

// True for an offset at which a block (or a free-list node past the first)
// may start in a file whose data ends at `endOfData`.
inline bool isBlockStart(std::int64_t block, std::int64_t bytes, std::int64_t endOfData) {
  return block >= kFirstBlock && block % kBlockAlignment == 0 && bytes >= 0 && block + bytes <= endOfData;
}

}  // namespace rw::layout
