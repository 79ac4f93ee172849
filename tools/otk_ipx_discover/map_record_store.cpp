#include "map_record_store.h"

#include <algorithm>

#include "rw/big_endian.h"

namespace {

constexpr std::int32_t kTripletOverhead = 12;
constexpr const char *kAddObject = "add-object";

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

std::size_t recordBytes(const std::vector<mapTriplet> &triplets) {
  std::size_t bytes = 0;
  for (const mapTriplet &triplet : triplets) bytes += static_cast<std::size_t>(triplet.size());
  return bytes;
}

}  // namespace

std::vector<mapTriplet> MapRecordStore::HeldRecord::triplets() const {
  std::vector<mapTriplet> all = lead;
  all.insert(all.end(), members.reversed.rbegin(), members.reversed.rend());
  return all;
}

std::size_t MapRecordStore::HeldRecord::bytes() const { return recordBytes(lead) + members.bytes; }

std::int32_t mapTriplet::size() const {
  return kTripletOverhead + static_cast<std::int32_t>(statement.size() + name.size() + value.size());
}

std::string MapRecordStore::treeKey(const std::string &identifier) const {
  const std::size_t length = std::min(identifier.find('\0'), static_cast<std::size_t>(tree_.keyLength()));
  return identifier.substr(0, length);
}

MapRecordPlace MapRecordStore::find(const std::string &identifier) {
  if (holding_) {
    auto changed = changedKeys_.find(treeKey(identifier));
    if (changed != changedKeys_.end()) return changed->second;
  }
  std::int32_t record;
  const rw::Status found = tree_.find(identifier, &record);
  if (found == rw::Status::kOk) return {MapRecordPlace::kInFile, record};
  corrupt_ |= found != rw::Status::kNotFound;
  return {};
}

std::optional<std::vector<mapTriplet>> MapRecordStore::read(const MapRecordPlace &place) {
  if (place.kind == MapRecordPlace::kHeld) return held_.at(place.at).triplets();
  std::vector<std::uint8_t> bytes;
  std::optional<std::vector<mapTriplet>> triplets;
  if (place.kind == MapRecordPlace::kInFile && file_.read(place.at, &bytes) == rw::Status::kOk)
    triplets = RecordReader(bytes).triplets();
  corrupt_ |= !triplets;
  return triplets;
}

void MapRecordStore::removeKeyLeadingTo(const std::string &identifier, const MapRecordPlace &place) {
  if (!(find(identifier) == place)) return;
  if (holding_)
    changedKeys_[treeKey(identifier)] = MapRecordPlace{};
  else
    tree_.remove(identifier);
}

void MapRecordStore::release(const MapRecordPlace &place) {
  if (place.kind == MapRecordPlace::kHeld) {
    auto record = held_.find(place.at);
    heldBytes_ -= record->second.bytes();
    held_.erase(record);
  } else if (holding_) {
    releasedInFile_.push_back(place.at);
  } else {
    file_.deallocate(place.at);
  }
}

void MapRecordStore::store(std::vector<mapTriplet> triplets, const std::vector<std::string> &keys) {
  if (!holding_) {
    if (const std::optional<std::int32_t> record = writeToFile(triplets))
      for (const std::string &objectKey : keys) insertKey(objectKey, *record);
    return;
  }
  // Set-aside members were never released, so their bytes still count.
  heldBytes_ += recordBytes(triplets);
  HeldRecord record;
  MapRecordPlace place{MapRecordPlace::kHeld, 0};
  if (setAside_) {
    place.at = setAside_->number;
    record = rejoin(std::move(triplets), std::move(*setAside_));
    setAside_.reset();
  } else {
    place.at = nextHeld_++;
    record.lead = std::move(triplets);
  }
  held_.emplace(place.at, std::move(record));
  for (const std::string &objectKey : keys)
    if (find(objectKey).kind == MapRecordPlace::kNowhere) changedKeys_[treeKey(objectKey)] = place;
  if (heldBytes_ > kHeldBytesLimit) applyHeld();
}

void MapRecordStore::writeBack() {
  if (!holding_) return;
  applyHeld();
  holding_ = false;
}

bool MapRecordStore::setAsideMembers(const std::string &owner, const std::string &joining,
                                     UnchangedMemberTest unchanged) {
  const MapRecordPlace place = find(owner);
  if (setAside_ || place.kind != MapRecordPlace::kHeld || joining == owner) return false;
  HeldRecord &record = held_.at(place.at);
  if (record.lead.empty() || record.lead.front().value != owner) return false;
  if (!takeMembers(record.lead, record.members, unchanged) || record.members.identifiers.count(joining) != 0)
    return false;
  setAside_ = SetAside{place.at, owner, std::move(record.members), unchanged};
  record.members = Members{};
  return true;
}

bool MapRecordStore::takeMembers(std::vector<mapTriplet> &lead, Members &members, UnchangedMemberTest unchanged) {
  if (lead.empty()) return false;
  std::size_t first = 1;
  while (first < lead.size() && lead[first].statement != kAddObject) ++first;
  if ((lead.size() - first) % 2 != 0) return false;
  // A step makes one object of each identifier, so members must differ.
  std::unordered_set<std::string> taken;
  for (std::size_t at = first; at < lead.size(); at += 2) {
    const std::string &identifier = lead[at].value;
    if (!unchanged(lead.front(), lead[at], lead[at + 1]) || identifier == lead.front().value ||
        members.identifiers.count(identifier) != 0 || !taken.insert(identifier).second)
      return false;
  }
  for (std::size_t at = lead.size(); at-- > first;) {
    members.bytes += static_cast<std::size_t>(lead[at].size());
    members.reversed.push_back(std::move(lead[at]));
  }
  lead.resize(first);
  members.identifiers.merge(taken);
  return true;
}

MapRecordStore::HeldRecord MapRecordStore::rejoin(std::vector<mapTriplet> triplets, SetAside aside) {
  HeldRecord record;
  record.lead = std::move(triplets);
  const bool owners = !record.lead.empty() && record.lead.front().value == aside.owner;
  if (owners && takeMembers(record.lead, aside.members, aside.unchanged)) {
    record.members = std::move(aside.members);
  } else {
    record.lead.insert(record.lead.end(), aside.members.reversed.rbegin(), aside.members.reversed.rend());
  }
  return record;
}

void MapRecordStore::applyHeld() {
  // Members set aside by a step that stored nothing go back under their keys.
  if (setAside_) {
    held_[setAside_->number].members = std::move(setAside_->members);
    setAside_.reset();
  }
  // Sorted, so that the same job always leaves the same file.
  std::vector<std::pair<std::string, MapRecordPlace>> keys(changedKeys_.begin(), changedKeys_.end());
  std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<std::int32_t> numbers;
  for (const auto &record : held_) numbers.push_back(record.first);
  std::sort(numbers.begin(), numbers.end());

  for (const auto &changed : keys) tree_.remove(changed.first);
  for (std::int32_t record : releasedInFile_) file_.deallocate(record);
  std::unordered_map<std::int32_t, std::int32_t> written;
  for (std::int32_t number : numbers)
    if (const std::optional<std::int32_t> record = writeToFile(held_.at(number).triplets())) written.emplace(number, *record);
  for (const auto &[objectKey, place] : keys) {
    auto record = written.find(place.at);
    if (place.kind == MapRecordPlace::kHeld && record != written.end()) insertKey(objectKey, record->second);
  }
  changedKeys_.clear();
  held_.clear();
  releasedInFile_.clear();
  heldBytes_ = 0;
}

std::optional<std::int32_t> MapRecordStore::writeToFile(const std::vector<mapTriplet> &triplets) {
  std::vector<std::uint8_t> bytes;
  appendWord(bytes, static_cast<std::int32_t>(triplets.size()));
  for (const mapTriplet &triplet : triplets) {
    appendString(bytes, triplet.statement);
    appendString(bytes, triplet.name);
    appendString(bytes, triplet.value);
  }
  rw::Offset record;
  if (file_.allocate(static_cast<std::int32_t>(bytes.size()), &record) != rw::Status::kOk) {
    writeFailed_ = true;
    return std::nullopt;
  }
  if (file_.write(record, bytes.data(), bytes.size()) != rw::Status::kOk) {
    file_.deallocate(record);
    writeFailed_ = true;
    return std::nullopt;
  }
  return record;
}

void MapRecordStore::insertKey(const std::string &objectKey, std::int32_t record) {
  const rw::Status inserted = tree_.insert(objectKey, record);
  writeFailed_ |= inserted != rw::Status::kOk && inserted != rw::Status::kDuplicate;
}
