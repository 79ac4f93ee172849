// The object map: per agent, the chains of objects it exported before, each
// a record of triplets in a block file, reached from every object it starts
// through a disk B-tree keyed by the first 16 characters of the object's
// identifier. Reading a record consumes it; the run step writes it again.
// A job holds its records in memory until the map is closed (see
// MapRecordStore), so that a chain is not read back and rewritten on disk
// at every step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map_record_store.h"
#include "oix.h"
#include "rw/block_file.h"
#include "rw/disk_btree.h"

// The open object map of the current job.
struct ObjectMapFile {
  std::unique_ptr<rw::BlockFile> file;
  std::unique_ptr<rw::DiskBTree> tree;
  std::unique_ptr<MapRecordStore> records;

  // Opens the map at `path` for update, creating it when missing.
  static rw::Status open(const std::string &path, std::unique_ptr<ObjectMapFile> *out);
  ~ObjectMapFile();
};

// Null between jobs: every read then finds nothing and every write stores nothing.
extern std::unique_ptr<ObjectMapFile> pmFile;

// Opens `path` into pmFile (closing any map open before); false on failure.
bool openObjectMap(const std::string &path);
// Records written to pmFile from now on stay in memory until it is closed
// or they are written back.
void holdObjectMapRecords();
// Brings pmFile's file up to date with the records held; one that cannot be
// stored marks the map's write as failed.
void writeBackObjectMap();
// Writes everything pending and closes pmFile.
void closeObjectMap();
enum class MapFileState { kUsable, kMissing, kUnusable };
// Whether the map at `path` exists and opens as an object map.
MapFileState objectMapFileState(const std::string &path);
// True when the open map was found corrupt during this job.
bool objectMapCorrupt();
// True when a record of this job could not be stored in the open map.
bool objectMapWriteFailed();

// A chain record being built.
class mapTriplets {
 public:
  // Appends a triplet; a non-null `objectKey` also becomes a key of the record.
  void insert(const char *statement, const std::string &name, const std::string &value,
              const char *objectKey = nullptr);
  void insert(const std::string &statement, const std::string &name, const std::string &value,
              const char *objectKey = nullptr);
  // Stores the record and its keys into pmFile; does nothing without one.
  // A record that cannot be stored marks the map's write as failed.
  void write();

  const std::vector<mapTriplet> &triplets() const { return triplets_; }
  std::int32_t dataSize() const { return dataSize_; }

 private:
  std::vector<mapTriplet> triplets_;
  std::vector<std::string> keys_;
  std::int32_t dataSize_ = 4;
};

// Reads and consumes the record that holds `identifier`: 0 when one was read,
// 2 when no map is open, the identifier has no key, or the record is
// unreadable (which marks the map corrupt).
int getObjectFromMap(const std::string &identifier);

// The record in oix_list of an object met in a record being read (added as
// "from-map" when it is not there yet); null when `aaa` has no object row
// for the statement and class.
oix *fromMapAddObject(const std::string &statement, const std::string &className, const std::string &identifier);
