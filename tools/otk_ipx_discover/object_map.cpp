#include "object_map.h"

#include <optional>
#include <sys/stat.h>
#include <vector>

#include "export_schema_table.h"
#include "ipx_results.h"
#include "rw/big_endian.h"

std::unique_ptr<ObjectMapFile> pmFile;

namespace {

constexpr std::int32_t kTripletOverhead = 12;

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

void appendWord(std::vector<std::uint8_t> &bytes, std::int32_t value) {
  std::uint8_t word[4];
  rw::storeInt32(word, value);
  bytes.insert(bytes.end(), word, word + 4);
}

void appendString(std::vector<std::uint8_t> &bytes, const std::string &text) {
  appendWord(bytes, static_cast<std::int32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Reads a record's triplets, refusing any count or length that reaches past
// the block.
class RecordReader {
 public:
  explicit RecordReader(const std::vector<std::uint8_t> &bytes) : bytes_(bytes) {}

  std::optional<std::vector<mapTriplet>> triplets() {
    std::int32_t count;
    if (!word(count) || count < 0) return std::nullopt;
    // Each triplet takes at least its three lengths.
    if (count > static_cast<std::int64_t>(bytes_.size()) / kTripletOverhead) return std::nullopt;
    std::vector<mapTriplet> result(static_cast<std::size_t>(count));
    for (mapTriplet &triplet : result)
      if (!text(triplet.statement) || !text(triplet.name) || !text(triplet.value)) return std::nullopt;
    return result;
  }

 private:
  bool word(std::int32_t &value) {
    if (bytes_.size() - at_ < 4) return false;
    value = rw::loadInt32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }

  bool text(std::string &into) {
    std::int32_t length;
    if (!word(length) || length < 0 || static_cast<std::size_t>(length) > bytes_.size() - at_) return false;
    into.assign(reinterpret_cast<const char *>(bytes_.data() + at_), static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return true;
  }

  const std::vector<std::uint8_t> &bytes_;
  std::size_t at_ = 0;
};

}  // namespace

rw::Status ObjectMapFile::open(const std::string &path, std::unique_ptr<ObjectMapFile> *out) {
  auto map = std::make_unique<ObjectMapFile>();
  rw::Status status = rw::BlockFile::open(path, &map->file);
  if (status != rw::Status::kOk) return status;
  status = rw::DiskBTree::open(*map->file, objectMapOptions(), &map->tree);
  if (status != rw::Status::kOk) return status;
  *out = std::move(map);
  return rw::Status::kOk;
}

// The tree writes its info record and goes before the file it lives in.
ObjectMapFile::~ObjectMapFile() { tree.reset(); }

bool openObjectMap(const std::string &path) {
  closeObjectMap();
  return ObjectMapFile::open(path, &pmFile) == rw::Status::kOk;
}

void closeObjectMap() {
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

bool objectMapCorrupt() { return pmFile && pmFile->corrupt; }

bool objectMapWriteFailed() { return pmFile && pmFile->writeFailed; }

std::int32_t mapTriplet::size() const {
  return kTripletOverhead + static_cast<std::int32_t>(statement.size() + name.size() + value.size());
}

rw::Status key::deleteKeys(rw::DiskBTree &tree, rw::Offset record) const {
  std::int32_t value;
  const rw::Status found = tree.find(text, &value);
  if (found != rw::Status::kOk || value != record) return found;
  return tree.remove(text);
}

void mapTriplets::insert(const char *statement, const std::string &name, const std::string &value,
                         const char *objectKey) {
  insert(std::string(statement), name, value, objectKey);
}

void mapTriplets::insert(const std::string &statement, const std::string &name, const std::string &value,
                         const char *objectKey) {
  triplets_.push_back({statement, name, value});
  dataSize_ += triplets_.back().size();
  ++count_;
  if (objectKey != nullptr) keys_.push_back({objectKey});
}

void mapTriplets::write() {
  if (!pmFile) return;
  rw::Offset record;
  if (pmFile->file->allocate(dataSize_, &record) != rw::Status::kOk) {
    pmFile->writeFailed = true;
    return;
  }
  if (writeTripletsToMapFile(record) != rw::Status::kOk) {
    pmFile->file->deallocate(record);
    pmFile->writeFailed = true;
    return;
  }
  if (writeKeysToMapFile(record) != rw::Status::kOk) pmFile->writeFailed = true;
}

rw::Status mapTriplets::writeTripletsToMapFile(rw::Offset record) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(dataSize_));
  appendWord(bytes, count_);
  for (const mapTriplet &triplet : triplets_) {
    appendString(bytes, triplet.statement);
    appendString(bytes, triplet.name);
    appendString(bytes, triplet.value);
  }
  return pmFile->file->write(record, bytes.data(), bytes.size());
}

rw::Status mapTriplets::writeKeysToMapFile(rw::Offset record) {
  // A key already in the tree keeps its record; this one is then not
  // reachable through it.
  for (const key &objectKey : keys_) {
    const rw::Status inserted = pmFile->tree->insert(objectKey.text, record);
    if (inserted != rw::Status::kOk && inserted != rw::Status::kDuplicate) return inserted;
  }
  return rw::Status::kOk;
}

int getObjectFromMap(const std::string &identifier) {
  if (!pmFile) return ipx::kMapNoRecord;
  std::int32_t record;
  const rw::Status found = pmFile->tree->find(identifier, &record);
  if (found != rw::Status::kOk) {
    pmFile->corrupt |= found != rw::Status::kNotFound;
    return ipx::kMapNoRecord;
  }
  std::vector<std::uint8_t> bytes;
  std::optional<std::vector<mapTriplet>> triplets;
  if (pmFile->file->read(record, &bytes) == rw::Status::kOk) triplets = RecordReader(bytes).triplets();
  if (!triplets) {
    pmFile->corrupt = true;
    return ipx::kMapNoRecord;
  }

  std::list<key> keysToRemove;
  oix *current = nullptr;
  for (const mapTriplet &triplet : *triplets) {
    if (triplet.statement == "add-object") {
      current = fromMapAddObject(triplet.statement, triplet.name, triplet.value);
      keysToRemove.push_back({triplet.value});
    } else if (triplet.statement == "attribute" && current != nullptr) {
      current->addOldAttribute("attribute", triplet.name.c_str(), triplet.value.c_str());
    }
  }
  for (const key &objectKey : keysToRemove) objectKey.deleteKeys(*pmFile->tree, record);
  pmFile->file->deallocate(record);
  return ipx::kMapRecordRead;
}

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
