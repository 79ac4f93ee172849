#include "oix.h"

#include <algorithm>

#include "export_schema_table.h"

OixList oix_list;

oix::oix(const char *className, const char *identifier, const char *statement, int slotLimit, int mapState)
    : identifier(identifier), className(className), statement(statement), slotLimit(slotLimit),
      mapState(mapState) {}

oix::oix(const std::string &className, const std::string &identifier, const std::string &statement,
         int slotLimit, int mapState)
    : identifier(identifier), className(className), statement(statement), slotLimit(slotLimit),
      mapState(mapState) {}

// otherClass and relationStatement must not be null; an empty relationStatement means the object's
// own statement is used.
void oix::addNewAttribute(std::string_view statement, std::string_view name, std::string_view value,
                          const char *otherClass, const char *relationStatement) {
  const ExportSchemaRow *row = findAttributeRow(statement, name, className);
  if (row == nullptr || slotsInUse >= kSlots) return;
  nmsAttributeOldnNew &slot = slots[slotsInUse++];
  slot.name = row->parameters[0].value;
  slot.otherClass = otherClass;
  slot.newValue = value;
  slot.statement = relationStatement[0] != '\0' ? relationStatement : this->statement;
}

void oix::addOldAttribute(const char *statement, const char *name, const char *value) {
  const ExportSchemaRow *row = findAttributeRow(statement, name, className);
  if (row == nullptr) return;
  const std::string attribute = row->parameters[0].value;
  const bool multiValued = row->parameters[0].kind == kMultiValuedKind;
  int index = -1;
  for (int i = 0; i < slotsInUse && index < 0; ++i) {
    const nmsAttributeOldnNew &slot = slots[i];
    if (slot.name != attribute) continue;
    // A single-valued attribute matches by name, so new "5" and old "3" share a slot. A
    // multi-valued one must also match the value, which keeps its different values apart.
    if (!multiValued || slot.oldValue == value || slot.newValue == value) index = i;
  }
  if (index < 0) {
    const int limit = std::min(slotLimit, kSlots);
    for (int i = 0; i < limit && index < 0; ++i)
      if (slots[i].name.empty()) index = i;
    if (index < 0) index = slotLimit;
  }
  // With all ten slots named and a slotLimit of 10, index is 10 here and the value is dropped.
  if (index < 0 || index >= kSlots) return;
  nmsAttributeOldnNew &slot = slots[index];
  slot.name = attribute;
  if (slot.statement.empty()) slot.statement = this->statement == "delete-object" ? "delete-object" : "restore";
  slot.oldValue = value;
  ++oldValuesLoaded;
  if (index >= slotsInUse) ++slotsInUse;
}

void OixList::push_back(std::unique_ptr<oix> record) {
  const std::string identifier = record->identifier;
  records_.push_back(std::move(record));
  ++index_.try_emplace(identifier, Entry{std::prev(records_.end()), 0}).first->second.records;
}

std::unique_ptr<oix> OixList::take(iterator at) {
  std::unique_ptr<oix> record = std::move(*at);
  unindex(at, record->identifier);
  records_.erase(at);
  return record;
}

void OixList::unindex(iterator at, const std::string &identifier) {
  auto entry = index_.find(identifier);
  if (--entry->second.records == 0) {
    index_.erase(entry);
  } else if (entry->second.first == at) {
    // Only a list holding the same identifier twice gets here.
    entry->second.first = std::find_if(std::next(at), records_.end(), [&](const std::unique_ptr<oix> &record) {
      return record->oidExists(identifier);
    });
  }
}

void OixList::clear() {
  index_.clear();
  records_.clear();
}

OixList::iterator OixList::find(const std::string &identifier) {
  auto entry = index_.find(identifier);
  return entry == index_.end() ? records_.end() : entry->second.first;
}

OixList::iterator findInOixList(const std::string &identifier) { return oix_list.find(identifier); }
