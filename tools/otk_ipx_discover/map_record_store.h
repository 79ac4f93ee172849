// The records of the object map and the keys that lead to them, reached
// either in the file itself or, while records are held, through memory in
// front of it: a record written by one run step and read by the next then
// never goes to disk in between. Writing back applies the held records and
// key changes to the file, which ends as writing each record at once would
// have left it (with other block offsets).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rw/block_file.h"
#include "rw/disk_btree.h"

// One triplet (statement, name, value) of a chain record.
struct mapTriplet {
  std::string statement, name, value;
  // On disk: three lengths and the three texts.
  std::int32_t size() const;
};

// Where a key leads: nowhere, to a record in the file (at its data offset)
// or to a held record (by its number).
struct MapRecordPlace {
  enum Kind { kNowhere, kInFile, kHeld };
  Kind kind = kNowhere;
  std::int32_t at = 0;

  bool operator==(const MapRecordPlace &other) const { return kind == other.kind && at == other.at; }
};

// Tells whether two triplets, an object's add-object and its one attribute,
// make a member of the record that `owner` (its first triplet) starts which
// a run step leaves exactly as it was.
using UnchangedMemberTest = bool (*)(const mapTriplet &owner, const mapTriplet &object, const mapTriplet &attribute);

class MapRecordStore {
 public:
  // Held records that together pass this size go to the file at once, so
  // that a long reply does not hold the whole map in memory.
  static constexpr std::size_t kHeldBytesLimit = 16u << 20;

  MapRecordStore(rw::BlockFile &file, rw::DiskBTree &tree) : file_(file), tree_(tree) {}

  // From now on records stored are held in memory until writeBack().
  void hold() { holding_ = true; }

  // Where the key of `identifier` leads; nowhere also when the tree cannot
  // be read, which marks the map corrupt.
  MapRecordPlace find(const std::string &identifier);
  // The record's triplets; none when its bytes are not a readable record,
  // which marks the map corrupt.
  std::optional<std::vector<mapTriplet>> read(const MapRecordPlace &place);
  // Removes the key of `identifier` when it leads to `place`.
  void removeKeyLeadingTo(const std::string &identifier, const MapRecordPlace &place);
  // Frees a record that has been read.
  void release(const MapRecordPlace &place);
  // Stores a record whose objects have the `keys`; a key already present
  // keeps its record, which the new one is then not reached through. A
  // record or key the file does not take, now or at write-back, marks the
  // map's write as failed.
  void store(std::vector<mapTriplet> triplets, const std::vector<std::string> &keys);
  // Brings the file up to date with everything held and holds no more.
  void writeBack();
  // Sets aside the members of the held record that `owner`'s key leads to,
  // when that record starts with `owner` and every later object in it is a
  // member `unchanged` accepts, none of them `joining`: the step then reads
  // and rebuilds only the owner's part, and the next record stored, the
  // owner's again, gets the members back after its own triplets, under the
  // same keys. False, with nothing set aside, otherwise.
  bool setAsideMembers(const std::string &owner, const std::string &joining, UnchangedMemberTest unchanged);

  // Set once a key or record could not be read: the map no longer tells
  // what the agent exported before.
  bool corrupt() const { return corrupt_; }
  // Set once a record could not be stored: the next update would lack it.
  bool writeFailed() const { return writeFailed_; }

 private:
  // A key as the tree compares it: cut to the key length and at a NUL.
  std::string treeKey(const std::string &identifier) const;
  std::optional<std::int32_t> writeToFile(const std::vector<mapTriplet> &triplets);
  void insertKey(const std::string &objectKey, std::int32_t record);
  // Brings the file up to date with everything held.
  void applyHeld();

  // Members of a held record known to pass unchanged through a step, in
  // reverse order so that those joining in front are appended.
  struct Members {
    std::vector<mapTriplet> reversed;
    std::unordered_set<std::string> identifiers;
    std::size_t bytes = 0;
  };
  struct HeldRecord {
    std::vector<mapTriplet> lead;
    Members members;
    std::vector<mapTriplet> triplets() const;
    std::size_t bytes() const;
  };
  struct SetAside {
    std::int32_t number;
    std::string owner;
    Members members;
    UnchangedMemberTest unchanged;
  };
  // Moves the objects after the owner's triplets of `lead` into `members`
  // when `unchanged` accepts all of them; false, nothing moved, otherwise.
  static bool takeMembers(std::vector<mapTriplet> &lead, Members &members, UnchangedMemberTest unchanged);
  // The held record to store under the set-aside members' number.
  HeldRecord rejoin(std::vector<mapTriplet> triplets, SetAside aside);

  rw::BlockFile &file_;
  rw::DiskBTree &tree_;
  bool holding_ = false;
  bool corrupt_ = false;
  bool writeFailed_ = false;
  // While holding: the keys whose place differs from the tree's (a removed
  // key leads nowhere), the held records by number, and the file's records
  // read since, to be freed.
  std::unordered_map<std::string, MapRecordPlace> changedKeys_;
  std::unordered_map<std::int32_t, HeldRecord> held_;
  std::optional<SetAside> setAside_;
  std::vector<std::int32_t> releasedInFile_;
  std::int32_t nextHeld_ = 0;
  std::size_t heldBytes_ = 0;
};
