// The address index file: three disk B-trees in one block file, mapping IP,
// IPX and physical address texts to the name of the element that owns them.
// The file's start block holds the offsets of the three trees' info records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rw/block_file.h"
#include "rw/disk_btree.h"

enum IndexTree { kIpTree = 0, kIpxTree = 1, kPhysicalTree = 2 };
inline constexpr int kIndexTrees = 3;

class triBTrees {
 public:
  // 0 makes a new index (the only mode a run uses); any other value reopens
  // an existing one.
  enum createMode { kCreateNew = 0, kReopen = 1 };

  triBTrees(const std::string &path, int mode);
  ~triBTrees();
  triBTrees(const triBTrees &) = delete;
  triBTrees &operator=(const triBTrees &) = delete;

  // 1 when the file and all three trees were set up.
  int usable() const { return usable_; }

  rw::DiskBTree &tree(int kind) { return *trees_[kind]; }

  // A name record holds one element name; every key inserted for the
  // element in one step points at the same record.
  std::optional<rw::Offset> writeNameRecord(const std::string &name);
  std::optional<std::string> readNameRecord(rw::Offset record);
  void freeNameRecord(rw::Offset record);

 private:
  bool createTrees();
  bool reopenTrees();
  bool openTree(int kind, rw::CreateMode mode, rw::Offset info);
  void release();

  std::int32_t infoOffsets_[kIndexTrees] = {rw::kNoOffset, rw::kNoOffset, rw::kNoOffset};
  std::unique_ptr<rw::BlockFile> file_;
  std::unique_ptr<rw::DiskBTree> trees_[kIndexTrees];
  int usable_ = 0;
};

// Empties the index file before a run sets it up anew (the file itself
// stays). A link in its place is refused; a missing file is no error.
bool EmptyIndexFile(const std::string &path);
