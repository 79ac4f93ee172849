#include "object_map.h"

#include <optional>
#include <sys/stat.h>
#include <vector>

#include "export_schema_table.h"
#include "ipx_results.h"

std::unique_ptr<ObjectMapFile> pmFile;

namespace {

rw::BTreeOptions objectMapOptions() {
  rw::BTreeOptions options;
  options.cacheBlocks = 10;
  options.createMode = rw::CreateMode::kAutoCreate;
  options.keyLength = 16;
  options.order = rw::KeyOrder::kText;
  options.infoOffset = rw::kNoOffset;
  options.halfOrder = 10;
  options.minimumFill = 10;
  return options;
}

}  // namespace

rw::Status ObjectMapFile::open(const std::string &path, std::unique_ptr<ObjectMapFile> *out) {
  auto map = std::make_unique<ObjectMapFile>();
  rw::Status status = rw::BlockFile::open(path, &map->file);
  if (status != rw::Status::kOk) return status;
  status = rw::DiskBTree::open(*map->file, objectMapOptions(), &map->tree);
  if (status != rw::Status::kOk) return status;
  map->records = std::make_unique<MapRecordStore>(*map->file, *map->tree);
  *out = std::move(map);
  return rw::Status::kOk;
}

// Held records reach the file, then the tree writes its info record, and
// both go before the file they live in.
ObjectMapFile::~ObjectMapFile() {
  if (records) records->writeBack();
  records.reset();
  tree.reset();
}

// Because the old map is closed first and a failed open leaves its output alone, pmFile is null
// after a failure.
bool openObjectMap(const std::string &path) {
  closeObjectMap();
  return ObjectMapFile::open(path, &pmFile) == rw::Status::kOk;
}

void holdObjectMapRecords() {
  if (pmFile) pmFile->records->hold();
}

void writeBackObjectMap() {
  if (pmFile) pmFile->records->writeBack();
}

void closeObjectMap() {
  writeBackObjectMap();
  if (pmFile && pmFile->tree) pmFile->tree->close();
  pmFile.reset();
}

MapFileState objectMapFileState(const std::string &path) {
  struct stat file;
  if (::lstat(path.c_str(), &file) != 0) return MapFileState::kMissing;
  std::unique_ptr<ObjectMapFile> map;
  if (!S_ISREG(file.st_mode) || ObjectMapFile::open(path, &map) != rw::Status::kOk) return MapFileState::kUnusable;
  return MapFileState::kUsable;
}

bool objectMapCorrupt() { return pmFile && pmFile->records->corrupt(); }

bool objectMapWriteFailed() { return pmFile && pmFile->records->writeFailed(); }

void mapTriplets::insert(const char *statement, const std::string &name, const std::string &value,
                         const char *objectKey) {
  insert(std::string(statement), name, value, objectKey);
}

void mapTriplets::insert(const std::string &statement, const std::string &name, const std::string &value,
                         const char *objectKey) {
  triplets_.push_back({statement, name, value});
  dataSize_ += triplets_.back().size();
  if (objectKey != nullptr) keys_.push_back(objectKey);
}

void mapTriplets::write() {
  if (pmFile) pmFile->records->store(triplets_, keys_);
}

int getObjectFromMap(const std::string &identifier) {
  if (!pmFile) return ipx::kMapNoRecord;
  MapRecordStore &records = *pmFile->records;
  const MapRecordPlace place = records.find(identifier);
  if (place.kind == MapRecordPlace::kNowhere) return ipx::kMapNoRecord;
  const std::optional<std::vector<mapTriplet>> triplets = records.read(place);
  if (!triplets) return ipx::kMapNoRecord;

  std::vector<std::string> keysToRemove;
  oix *current = nullptr;
  for (const mapTriplet &triplet : *triplets) {
    if (triplet.statement == "add-object") {
      current = fromMapAddObject(triplet.statement, triplet.name, triplet.value);
      keysToRemove.push_back(triplet.value);
    } else if (triplet.statement == "attribute" && current != nullptr) {
      current->addOldAttribute("attribute", triplet.name.c_str(), triplet.value.c_str());
    }
  }
  // A key that another record took first is left to that record.
  for (const std::string &objectKey : keysToRemove) records.removeKeyLeadingTo(objectKey, place);
  records.release(place);
  return ipx::kMapRecordRead;
}

// The lookup goes by identifier alone. An object already listed keeps its class, statement and
// values, and only its mapState changes; a new one takes its slot limit from the schema row.
oix *fromMapAddObject(const std::string &statement, const std::string &className, const std::string &identifier) {
  const ExportSchemaRow *row = findObjectRow(statement, className);
  if (row == nullptr) return nullptr;
  auto found = findInOixList(identifier);
  if (found == oix_list.end()) {
    oix_list.push_back(std::make_unique<oix>(className, identifier, std::string("from-map"), row->maxAttributes,
                                             kMapFound));
    found = std::prev(oix_list.end());
  }
  (*found)->mapState = kMapFound;
  return found->get();
}
