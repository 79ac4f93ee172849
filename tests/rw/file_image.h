// The tests' own reader of block files: it decodes the bytes on disk as the
// file format lays them out, without the library, and checks what must hold
// in every file: the free-list ring, the B-trees and that no two blocks
// overlap.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rwtest {

struct FreeNodeImage {
  std::int32_t at;
  std::int32_t next;
  std::vector<std::pair<std::int32_t, std::int32_t>> entries;  // offset, size
};

struct TreeImage {
  std::int32_t root = -1;
  std::int32_t entries = 0;  // the info record's key count
  std::vector<std::pair<std::string, std::int32_t>> keys;  // in-order, padding kept
  std::vector<std::int32_t> nodeBlocks;                    // block offsets
  int depth = 0;
};

struct TreeShape {
  int keyLength;
  int halfOrder;
  int minimumFill;
};

class FileImage {
 public:
  explicit FileImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  static FileImage load(const std::string &path);

  const std::vector<std::uint8_t> &bytes() const { return bytes_; }
  std::int32_t word(std::int64_t at) const;  // big-endian; 0x7fffffff past the end

  std::int32_t start() const { return word(0); }
  std::int32_t endOfData() const { return word(4); }
  std::int32_t tag() const { return word(8); }

  // Every problem found, one per line; empty for a sound file.
  std::string problems() const { return problems_; }

  // The ring from the node at 12.
  std::vector<FreeNodeImage> ring();
  // The tree whose info record has this data offset; checks order, fill and
  // depth.
  TreeImage tree(std::int32_t info, const TreeShape &shape);
  // No two of the ring's entries, its node blocks, the given trees' node
  // blocks and the given other blocks (offsets of size words) overlap, and
  // all lie in [280, end of data). When the blocks given are all the file
  // holds, `complete` also finds space that nothing owns (a leak); only a
  // node block cut whole from a slightly larger entry may leave a few bytes.
  void checkSpace(const std::vector<std::int32_t> &otherBlocks, const std::vector<TreeImage> &trees,
                  bool complete = false);

 private:
  void problem(const std::string &text) { problems_ += text + "\n"; }
  void walk(std::int32_t data, int depth, bool isRoot, const TreeShape &shape, TreeImage *tree);

  std::vector<std::uint8_t> bytes_;
  std::vector<FreeNodeImage> ring_;
  std::string problems_;
};

// Builds expected bytes by hand: big-endian words, texts, padding.
class Bytes {
 public:
  Bytes &word(std::int32_t value);
  Bytes &words(int count, std::int32_t value);
  Bytes &text(const std::string &text);
  Bytes &padded(const std::string &text, int length);
  Bytes &zeros(int count);
  Bytes &half(std::uint16_t value);
  Bytes &append(const Bytes &more);
  const std::vector<std::uint8_t> &get() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace rwtest
