/*
 * Decodes a block file from its raw bytes and gathers each breach of the format as a line of text,
 * so that one run can report several. Numbers are read through word, which checks bounds. ring
 * follows the free list and keeps it in ring_; tree descends from an info record and returns keys
 * and node blocks; checkSpace lays both out as spans, so ring has to run before it. No call clears
 * the problems. Bytes goes the other way and builds expected images in the same byte order.
 */
#include "file_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rwtest {

namespace {

// The header's 12 bytes and the first free-list node come before it: 12 + 268 = 280.
constexpr std::int32_t kFirstBlock = 280;
// A magic word, 32 offsets, 32 sizes, the count and the next link: 4 + 128 + 128 + 4 + 4.
constexpr std::int32_t kFreeNodeBytes = 268;
// Ends the walk when the links run in a circle that misses the node at 12.
constexpr int kMostRingNodes = 100000;
constexpr std::int64_t kSmallestRemainder = 8;

}  // namespace

// A file that cannot be opened gives an empty image, for which ring reports the node at 12 as past
// the file.
FileImage FileImage::load(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return FileImage(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

std::int32_t FileImage::word(std::int64_t at) const {
  // The value returned fails the checks that follow: as an offset it lies past the file, as a
  // count it is over the limit.
  if (at < 0 || at + 4 > static_cast<std::int64_t>(bytes_.size())) return 0x7fffffff;
  const std::uint8_t *p = bytes_.data() + at;
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | p[3]);
}

std::vector<FreeNodeImage> FileImage::ring() {
  ring_.clear();
  std::int32_t at = 12;
  for (int visited = 0; visited < kMostRingNodes; ++visited) {
    if (static_cast<std::size_t>(at) + kFreeNodeBytes > bytes_.size()) {
      problem("free-list node past the file at " + std::to_string(at));
      return ring_;
    }
    FreeNodeImage node{at, word(at + 264), {}};
    if (((word(at) >> 16) & 0xffff) != 0x1235) problem("free-list node without magic at " + std::to_string(at));
    const std::int32_t count = word(at + 260);
    // The count is checked before it bounds the loop; a node with a bad one is not kept.
    if (count < 0 || count > 32) {
      problem("free-list node count " + std::to_string(count));
      return ring_;
    }
    for (int i = 0; i < count; ++i) {
      // Offsets and sizes are two arrays of 32 words: entry 1 of the node at 12 has its offset at
      // 20 and its size at 148.
      node.entries.emplace_back(word(at + 4 + 4 * i), word(at + 132 + 4 * i));
      if (i > 0 && node.entries[i].first <= node.entries[i - 1].first)
        problem("free-list entries not ascending in node " + std::to_string(at));
    }
    ring_.push_back(node);
    at = node.next;
    // A lone node links to itself, so its ring closes after one pass.
    if (at == 12) return ring_;
  }
  problem("free-list ring does not close");
  return ring_;
}

TreeImage FileImage::tree(std::int32_t info, const TreeShape &shape) {
  TreeImage tree;
  tree.root = word(info);
  tree.entries = word(info + 12);
  if (word(info + 8) != 512) problem("info record version " + std::to_string(word(info + 8)));
  if (word(info + 16) != shape.keyLength) problem("info record key length");
  if (word(info + 20) != shape.halfOrder) problem("info record half order");
  if (word(info + 24) != std::min(shape.minimumFill, shape.halfOrder)) problem("info record minimum fill");
  // -1 means that no leaf has been reached yet; an empty tree keeps it.
  tree.depth = -1;
  if (tree.root != -1) walk(tree.root, 0, true, shape, &tree);
  // The walk appends keys in order, so comparing neighbours is enough; the strict comparison also
  // catches duplicates.
  for (std::size_t i = 1; i < tree.keys.size(); ++i)
    if (!(tree.keys[i - 1].first < tree.keys[i].first)) problem("keys out of order: " + tree.keys[i].first);
  return tree;
}

// Visits child i, then key i, and after the last key one more child. With half order h a node
// holds its count, 2h + 1 children at 4, 2h values at 8h + 8 and 2h keys at 16h + 8; for h = 10
// and keys of 16 that is 488 bytes.
void FileImage::walk(std::int32_t data, int depth, bool isRoot, const TreeShape &shape, TreeImage *tree) {
  const int h = shape.halfOrder;
  const int k = shape.keyLength;
  const std::int64_t nodeBytes = 16 * h + 8 + 2 * h * k;
  // The depth limit stops child links that form a cycle.
  if (depth > 64 || data - 4 < kFirstBlock || data + nodeBytes > static_cast<std::int64_t>(bytes_.size())) {
    problem("node out of the file at " + std::to_string(data));
    return;
  }
  // The size word counts itself, hence the 4.
  if (word(data - 4) < nodeBytes + 4) problem("node block too small at " + std::to_string(data));
  tree->nodeBlocks.push_back(data - 4);
  const std::int32_t n = word(data);
  if (n < 0 || n > 2 * h) {
    problem("node count " + std::to_string(n));
    return;
  }
  if (!isRoot && n < std::min(shape.minimumFill, h)) problem("node under minimum fill at " + std::to_string(data));
  if (isRoot && n == 0) problem("empty root");
  const bool leaf = word(data + 4) == -1;
  // The first leaf reached sets the depth that the others must match.
  if (leaf && tree->depth == -1) tree->depth = depth;
  if (leaf && tree->depth != depth) problem("leaves at different depths");
  for (int i = n + 1; i <= 2 * h; ++i)
    if (word(data + 4 + 4 * i) != -1) problem("child beyond the count is not -1");
  for (int i = 0; i <= n; ++i) {
    const std::int32_t child = word(data + 4 + 4 * i);
    if (leaf != (child == -1)) problem("node mixes leaf and inner children");
    if (!leaf && child != -1) walk(child, depth + 1, false, shape, tree);
    if (i == n) break;
    const auto *key = reinterpret_cast<const char *>(bytes_.data() + data + 16 * h + 8 + k * i);
    tree->keys.emplace_back(std::string(key, k), word(data + 8 * h + 8 + 4 * i));
  }
}

void FileImage::checkSpace(const std::vector<std::int32_t> &otherBlocks, const std::vector<TreeImage> &trees,
                           bool complete) {
  struct Span {
    std::int64_t start, end;
    bool ringNode;
    bool operator<(const Span &other) const { return start < other.start; }
  };
  std::vector<Span> spans;
  auto blockSpan = [&](std::int32_t block) { spans.push_back({block, std::int64_t{block} + word(block), false}); };
  for (const FreeNodeImage &node : ring_) {
    // The node at 12 lies before the first block and takes no span, but its entries do.
    if (node.at != 12) spans.push_back({node.at, node.at + kFreeNodeBytes, true});
    for (const auto &[offset, size] : node.entries) spans.push_back({offset, std::int64_t{offset} + size, false});
  }
  for (const TreeImage &tree : trees)
    for (std::int32_t block : tree.nodeBlocks) blockSpan(block);
  for (std::int32_t block : otherBlocks) blockSpan(block);
  std::sort(spans.begin(), spans.end());
  // After sorting, one sweep suffices: reached is the furthest end so far, a span starting before
  // it overlaps, and one starting after it leaves a gap.
  std::int64_t reached = kFirstBlock;
  bool afterRingNode = false;
  for (const Span &span : spans) {
    if (span.start < kFirstBlock || span.end > endOfData() || span.end <= span.start)
      problem("block outside the data: " + std::to_string(span.start) + ".." + std::to_string(span.end));
    if (span.start < reached) problem("blocks overlap at " + std::to_string(span.start));
    // After a ring node a gap of 1 to 7 bytes passes and one of 8 is reported; elsewhere a single
    // byte is.
    const std::int64_t slack = afterRingNode ? kSmallestRemainder : 1;
    if (complete && span.start >= reached + slack) problem("space nobody owns at " + std::to_string(reached));
    // The maximum matters when a long span encloses a short one, which must not pull the mark
    // back.
    reached = std::max(reached, span.end);
    afterRingNode = span.ringNode;
  }
  if (complete && endOfData() >= reached + (afterRingNode ? kSmallestRemainder : 1))
    problem("space nobody owns at " + std::to_string(reached));
}

Bytes &Bytes::word(std::int32_t value) {
  // Unsigned, so that negative values shift cleanly: -1 becomes four bytes of 0xff.
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
  return *this;
}

Bytes &Bytes::words(int count, std::int32_t value) {
  for (int i = 0; i < count; ++i) word(value);
  return *this;
}

Bytes &Bytes::text(const std::string &text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

// The text must be no longer than length, because zeros takes the difference as an unsigned count.
Bytes &Bytes::padded(const std::string &text, int length) {
  this->text(text);
  return zeros(length - static_cast<int>(text.size()));
}

Bytes &Bytes::zeros(int count) {
  bytes_.insert(bytes_.end(), static_cast<std::size_t>(count), 0);
  return *this;
}

Bytes &Bytes::half(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes_.push_back(static_cast<std::uint8_t>(value));
  return *this;
}

Bytes &Bytes::append(const Bytes &more) {
  bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
  return *this;
}

}  // namespace rwtest
