// otkDB's side of the address index: filling it from the whole database at
// the start of a run, keeping it in step with commits and removals, and the
// look-up of an address's owner.
#include <cstring>

#include "messages.h"
#include "global.h"
#include "otk_db.h"
#include "otkdb_errors.h"

namespace {

constexpr int kIndexedAddresses = 9;
constexpr int kAddressesPerKind = 3;
// In the order the index reads them: three per tree, IP, IPX, physical.
constexpr const char *kIndexedProperties[kIndexedAddresses] = {
    "IP_Address",       "IP_Address1",       "IP_Address2",
    "IPX_Address",      "IPX_Address1",      "IPX_Address2",
    "Physical_Address", "Physical_Address1", "Physical_Address2"};
constexpr const char *kKindWords[kIndexTrees] = {"IP", "IPX", "Physical"};
// Placeholders agents report for a missing address: they name no machine.
constexpr const char *kZeroIpx = "00000000000000000000";
constexpr const char *kZeroPhysical[] = {"000000000000", "0:0:0:0:0:0"};

bool never_indexed(int kind, const char *address) {
  if (address == nullptr || *address == '\0') return true;
  if (kind == kIpxTree) return std::strcmp(address, kZeroIpx) == 0;
  if (kind != kPhysicalTree) return false;
  for (const char *zero : kZeroPhysical)
    if (std::strcmp(address, zero) == 0) return true;
  return false;
}

bool all_null(const char *const addresses[kIndexedAddresses]) {
  for (int slot = 0; slot < kIndexedAddresses; ++slot)
    if (addresses[slot] != nullptr) return false;
  return true;
}

}  // namespace

int otkDB::storeAndCreateIndex() {
  if (!trees->usable()) {
    global.put(ipx::text::kIndexFileFailed);
    return 0;
  }
  if (!otkdb_open()) {
    global.put(ipx::text::kDatabaseOpenFailed);
    return 0;
  }
  EnumerationHandle handle(otkdb_enumerate_elements(nullptr, 0));
  // No handle is an empty database, unless the database could not be read.
  if (!handle && otk_error == OTKDB_ERR_STORAGE) {
    global.put(ipx::text::kDatabaseReadFailed);
    return 0;
  }
  if (!handle) return 1;
  while (const char *name = otkdb_get_next_element(handle.get()))
    extractAddresses(std::string(name).c_str(), kIndexInsert);
  return 1;
}

void otkDB::extractAddresses(const char *name, int mode) {
  if (name == nullptr || (mode != kIndexInsert && mode != kIndexRemove)) return;
  if (!trees->usable()) return;
  otkdb_buffer element;
  if (!otkdb_read(name, element)) return;
  const char *addresses[kIndexedAddresses];
  for (int slot = 0; slot < kIndexedAddresses; ++slot) {
    const char *text = otkdb_get_property(element, kIndexedProperties[slot], nullptr).value.text;
    addresses[slot] = text != nullptr && *text != '\0' ? text : nullptr;
  }
  if (mode == kIndexInsert)
    insertKeysInTree(name, addresses);
  else
    deleteKeysInTree(name, addresses);
}

void otkDB::insertKeysInTree(const char *name, const char *const addresses[kIndexedAddresses]) {
  if (name == nullptr || all_null(addresses) || !trees->usable()) return;
  std::optional<rw::Offset> record = trees->writeNameRecord(name);
  if (!record) return;
  for (int slot = 0; slot < kIndexedAddresses; ++slot) {
    int kind = slot / kAddressesPerKind;
    if (never_indexed(kind, addresses[slot])) continue;
    std::int32_t owner_record = rw::kNoOffset;
    if (trees->tree(kind).find(addresses[slot], &owner_record) == rw::Status::kOk) {
      std::string owner = trees->readNameRecord(owner_record).value_or("");
      DuplicateAddress(addresses[slot], kKindWords[kind], name, owner.c_str());
      continue;
    }
    trees->tree(kind).insert(addresses[slot], *record);
  }
}

void otkDB::deleteKeysInTree(const char *name, const char *const addresses[kIndexedAddresses]) {
  if (name == nullptr || all_null(addresses) || !trees->usable()) return;
  std::optional<rw::Offset> own_record;
  for (int slot = 0; slot < kIndexedAddresses; ++slot) {
    int kind = slot / kAddressesPerKind;
    if (never_indexed(kind, addresses[slot])) continue;
    std::int32_t record = rw::kNoOffset;
    if (trees->tree(kind).find(addresses[slot], &record) != rw::Status::kOk) continue;
    if (trees->readNameRecord(record) != name) continue;
    trees->tree(kind).remove(addresses[slot]);
    own_record = record;
  }
  if (own_record) trees->freeNameRecord(*own_record);
}

std::optional<std::string> otkDB::getElementNameForIndex(int kind, const std::string &address) {
  if (kind < 0 || kind >= kIndexTrees || !trees->usable())
    return std::nullopt;
  std::int32_t record = rw::kNoOffset;
  if (trees->tree(kind).find(address, &record) != rw::Status::kOk) return std::nullopt;
  return trees->readNameRecord(record);
}

// The first element indexed with an address keeps it; a later claimant is
// still written to the database, only not found through this address.
void otkDB::DuplicateAddress(const char *, const char *, const char *, const char *) {}
