#include "run_driver.h"

#include <cstring>
#include <string_view>

#include "box_contents.h"
#include "boxnode.h"
#include "export_actions.h"
#include "export_schema_table.h"
#include "membernodes.h"
#include "otk_db.h"

namespace {

// The words and tables below are compared with every object and slot of a
// step, so they carry their lengths.
constexpr const char *kAddObject = "add-object";
constexpr const char *kAttribute = "attribute";
constexpr std::string_view kDeleteObject = "delete-object";
constexpr std::string_view kDeleteRel = "delete-rel";
constexpr std::string_view kRestore = "restore";
constexpr std::string_view kContain = "nvl_contain";
constexpr std::string_view kBoxClass = "nvl_box";

// Which (map state, statement) pairs an object's chains are built from.
struct ChainMembership {
  // Both parts of a row must match together. State 1 with "restore" is in the table, for instance,
  // while state 2 with "restore" is not.
  int mapState;
  std::string_view statement;
};
constexpr ChainMembership decision_table_objects[] = {
    {1, "add-object"},    {1, "update-object"}, {1, "delete-object"}, {1, "from-map"},
    {2, "add-object"},    {2, "update-object"}, {1, "restore"},
};

// A slot takes part in a chain when it has a value and its statement holds
// one of these words.
constexpr std::string_view kAttributePatterns[] = {"add", "update", "delete", "restore"};

// Classes that get a chain of their own however many objects the step holds; see build_chain.
constexpr std::string_view major_nvl_container_classnames[] = {"nvl_world", "nvl_network", "nvl_segment", "nvl_box"};

// Matches anywhere in the text, so "add" finds both "add-object" and "add-rel".
bool contains(const std::string &text, std::string_view word) { return text.find(word) != std::string::npos; }

// At least one value must be present and the statement must hold a pattern. The flags are passed
// separately so that ifChildThenStoreAsTriplets can give "old value" a narrower meaning.
bool passes_attribute_table(bool has_old, bool has_new, const std::string &statement) {
  if (!has_old && !has_new) return false;
  for (std::string_view pattern : kAttributePatterns)
    if (contains(statement, pattern)) return true;
  return false;
}

bool passes_attribute_table(const nmsAttributeOldnNew &slot) {
  return passes_attribute_table(!slot.oldValue.empty(), !slot.newValue.empty(), slot.statement);
}

bool is_container(const std::string &className) {
  for (std::string_view name : major_nvl_container_classnames)
    if (className == name) return true;
  return false;
}

bool in_chain_table(const oix &object) {
  for (const ChainMembership &row : decision_table_objects)
    if (row.mapState == object.mapState && object.statement == row.statement) return true;
  return false;
}

// Caps the object's own limit at the array size, which keeps the slot loops within bounds.
int slot_count(const oix &object) { return std::min(object.slotLimit, oix::kSlots); }

// Chooses the node type by class name; LAN and WAN ports share one. An unknown class gives null,
// which createChain takes as "skip this object".
std::unique_ptr<node> make_node(const std::string &className, const std::string &id) {
  const char *cls = className.c_str(), *oid = id.c_str();
  if (className == kBoxClass) return std::make_unique<boxnode>(cls, oid);
  if (className == "nvl_lanport" || className == "nvl_wanport") return std::make_unique<lanportnode>(cls, oid);
  if (className == "nvl_lsap") return std::make_unique<lsapnode>(cls, oid);
  if (className == "nvl_nwfilesvr") return std::make_unique<nwfilesvrnode>(cls, oid);
  for (const char *function : nwFunctions)
    if (className == function) return std::make_unique<nwfunctionnode>(cls, oid);
  if (className == "nvl_nsap") return std::make_unique<nsapnode>(cls, oid);
  if (className == "nvl_network") return std::make_unique<networknode>(cls, oid);
  if (className == "nvl_segment") return std::make_unique<segmentnode>(cls, oid);
  if (className == "nvl_world") return std::make_unique<worldnode>(cls, oid);
  return nullptr;
}

bool is_port(std::string_view className) { return className == "nvl_lanport" || className == "nvl_wanport"; }

// A port that the map holds in a box with its one containment and nothing
// else comes back from it, is rebuilt and stored exactly as it was, and
// gives its box nothing, as long as the step brings no other object.
bool unchanged_port(const mapTriplet &owner, const mapTriplet &object, const mapTriplet &attribute) {
  if (owner.statement != kAddObject || owner.name != kBoxClass || object.statement != kAddObject ||
      !is_port(object.name) || attribute.statement != kAttribute || attribute.name != kContain ||
      attribute.value != owner.value)
    return false;
  const ExportSchemaRow *row = findObjectRow(kAddObject, object.name);
  const ExportSchemaRow *contain = findAttributeRow(kAttribute, kContain, object.name);
  return row != nullptr && row->maxAttributes > 0 && contain != nullptr && contain->parameters[0].value == kContain;
}

// A step whose one object is a new port joining a box reads and rebuilds
// only the box itself from the map; the ports the box already holds are set
// aside and rejoin its record unchanged.
void set_aside_unchanged_ports() {
  if (!pmFile || objectMapCorrupt() || oix_list.size() != 1) return;
  const oix &port = *oix_list.front();
  if (!is_port(port.className) || port.mapState != kMapAbsent || port.slotsInUse != 1) return;
  const nmsAttributeOldnNew &slot = port.slots[0];
  if (slot.name != kContain || slot.statement != "add-rel" || !slot.oldValue.empty() || slot.newValue.empty())
    return;
  if (findObjectRow(kAddObject, kBoxClass) == nullptr) return;
  pmFile->records->setAsideMembers(slot.newValue, port.identifier, unchanged_port);
}

// Applies `step` to every object of oix_list, the objects that a step
// appends included.
template <typename Step>
void for_each_object(Step step) {
  // The end is asked for again on each pass, which is how appended objects get their turn. The
  // container's iterators must survive an append for this to hold.
  for (auto entry = oix_list.begin(); entry != oix_list.end(); ++entry) step(**entry);
}

}  // namespace

// Each row reads child class, relation, container class. The order counts, because process
// finishes one row for all objects before the next: a port brings in its segment by the first row,
// the segment its network by the second, and the network its world by the third, all in a single
// pass.
const upwardRelationship upwardRelationshipsTable[] = {
    {"nvl_lanport", "nvl_connect", "nvl_segment"},   {"nvl_segment", "nvl_contain", "nvl_network"},
    {"nvl_network", "nvl_contain", "nvl_world"},     {"nvl_lanport", "nvl_contain", "nvl_box"},
    {"nvl_wanport", "nvl_contain", "nvl_box"},       {"nvl_lsap", "nvl_contain", "nvl_box"},
    {"nvl_nsap", "nvl_contain", "nvl_box"},          {"nvl_lsap", "nvl_bind", "nvl_lanport"},
    {"nvl_nsap", "nvl_bind", "nvl_lsap"},            {"nvl_nwfilesvr", "nvl_contain", "nvl_box"},
    {"nvl_nma", "nvl_contain", "nvl_box"},           {"nvl_netxplorer", "nvl_contain", "nvl_box"},
    {"nvl_nmssvr", "nvl_contain", "nvl_box"},        {"nvl_ipxrouter", "nvl_contain", "nvl_box"},
    {"nvl_ipxworkstation", "nvl_contain", "nvl_box"}, {"nvl_old_nma", "nvl_contain", "nvl_box"},
    {"nvl_nla", "nvl_contain", "nvl_box"},           {"nvl_sft3svr", "nvl_contain", "nvl_box"},
    {"nvl_msengine", "nvl_contain", "nvl_box"},      {"nvl_ioengine", "nvl_contain", "nvl_box"},
    {"nvl_hubfunc", "nvl_contain", "nvl_box"},       {"nvl_nwprintsvr", "nvl_contain", "nvl_box"},
    {"nvl_unixware", "nvl_contain", "nvl_box"},      {"nvl_terminalsvr", "nvl_contain", "nvl_box"},
    {"nvl_lantern", "nvl_contain", "nvl_box"},       {"nvl_rmonagent", "nvl_contain", "nvl_box"},
    {"nvl_bridge", "nvl_contain", "nvl_box"},        {"nvl_nwconnect", "nvl_contain", "nvl_box"},
    {"nvl_nwcommsvr", "nvl_contain", "nvl_box"},     {"nvl_hp_netprinter", "nvl_contain", "nvl_box"},
    {"nvl_intel_netprinter", "nvl_contain", "nvl_box"},
};
const int cUpwardRelationships = sizeof upwardRelationshipsTable / sizeof(upwardRelationship);

// Objects already found are not fetched again. Only an answer of 2 is turned into a state here;
// after any other answer mapState stays as the call left it.
void retrieveFromMap(oix &object) {
  if (object.mapState == kMapFound) return;
  if (getObjectFromMap(object.identifier) == 2) object.mapState = kMapAbsent;
}

// Fetches the containers that an object names through one relation of the table. For example, a
// segment whose "nvl_contain" slot has statement "add-rel" and new value "17" causes object 17 to
// be fetched, unless it is already listed.
void accessContainers(oix &object, int relation) {
  const upwardRelationship &row = upwardRelationshipsTable[relation];
  if (object.className != row.childClass) return;
  for (int index = 0; index < object.slotsInUse && index < oix::kSlots; ++index) {
    const nmsAttributeOldnNew &slot = object.slots[index];
    if (slot.name != row.relation) continue;
    std::string container;
    // A restored or deleted object has its container in the old value. This test comes first, so
    // such a statement never reaches the new-value branch.
    if (contains(slot.statement, kRestore) || slot.statement == kDeleteObject)
      container = slot.oldValue;
    else if (contains(slot.statement, "add") || contains(slot.statement, "update") || slot.statement == kDeleteRel)
      container = slot.newValue;
    // Children often share a container; the lookup keeps it from being fetched once for each of
    // them.
    if (container.empty() || findInOixList(container) != oix_list.end()) continue;
    getObjectFromMap(container);
  }
}

bool isStoreableAsOld(const oix &object) { return in_chain_table(object); }

// A deleted object has no state after the step, so it is left to the old chain alone.
bool isStoreable(const oix &object) { return in_chain_table(object) && object.statement != kDeleteObject; }

void storeAsTriplets(const oix &object, mapTriplets &record) {
  // The opening triplet carries the class and the identifier, and must precede the attributes,
  // because createChain gives each attribute to the object opened last.
  record.insert(kAddObject, object.className, object.identifier, object.identifier.c_str());
  for (int index = 0; index < slot_count(object); ++index) {
    const nmsAttributeOldnNew &slot = object.slots[index];
    if (!passes_attribute_table(slot)) continue;
    const std::string &statement = slot.statement;
    // Picks the value that holds after the step. With old "4" and new "9", "update-rel" stores "9"
    // and "restore" stores "4"; a delete statement passes the table above but stores nothing.
    if (statement == "add-object" || statement == "add-rel" || statement == "update-rel" ||
        statement == "update-object")
      record.insert(kAttribute, slot.name, slot.newValue);
    else if (statement == kRestore)
      record.insert(kAttribute, slot.name, slot.oldValue);
  }
}

// Records the values from before the step. Old "4" with new "9" stores "4" under any statement;
// old "4" with an empty new value is stored only when the statement holds "delete" or "restore".
void storeAsTripletsAsOld(const oix &object, mapTriplets &record) {
  record.insert(kAddObject, object.className, object.identifier, object.identifier.c_str());
  for (int index = 0; index < slot_count(object); ++index) {
    const nmsAttributeOldnNew &slot = object.slots[index];
    if (slot.oldValue.empty()) continue;
    if (slot.newValue.empty() && !contains(slot.statement, "delete") && !contains(slot.statement, kRestore))
      continue;
    record.insert(kAttribute, slot.name, slot.oldValue);
  }
}

// Adds the object to the box's chain when the step leaves it inside that box. A new value naming
// another box rules the slot out. An empty new value is accepted only if the old one names this
// box, as with a "restore" that puts the object back.
void ifChildThenStoreAsTriplets(const oix &object, const oix &box, mapTriplets &record) {
  if (!isStoreable(object)) return;
  for (int index = 0; index < slot_count(object); ++index) {
    const nmsAttributeOldnNew &slot = object.slots[index];
    if (slot.name != kContain) continue;
    if (slot.newValue != box.identifier && !slot.newValue.empty()) continue;
    if (!passes_attribute_table(slot.oldValue == box.identifier, !slot.newValue.empty(), slot.statement)) continue;
    if (slot.statement != "add-rel" && slot.statement != "update-rel" && slot.statement != kRestore) continue;
    storeAsTriplets(object, record);
  }
}

// Membership before the step needs only an old value naming the box, so objects since moved or
// deleted still join the old chain.
void ifChildThenStoreAsTripletsAsOld(const oix &object, const oix &box, mapTriplets &record) {
  if (!isStoreableAsOld(object)) return;
  for (int index = 0; index < slot_count(object); ++index) {
    const nmsAttributeOldnNew &slot = object.slots[index];
    if (slot.name == kContain && slot.oldValue == box.identifier) storeAsTripletsAsOld(object, record);
  }
}

void createChain(const mapTriplets &record, NodeList &list) {
  // The chain's own nodes, not those of the chains built before it.
  NodeList chain;
  node *current = nullptr;
  for (const mapTriplet &triplet : record.triplets()) {
    if (triplet.statement == kAddObject) {
      current = nullptr;
      std::unique_ptr<node> made = make_node(triplet.name, triplet.value);
      if (!made) continue;
      current = made.get();
      chain.push_back(std::move(made));
    } else if (triplet.statement == kAttribute && current != nullptr) {
      current->setAttr(triplet.name.c_str(), triplet.value.c_str());
    }
  }
  for (const auto &each : chain) each->dump();
  list.splice(list.end(), chain);
}

namespace {

template <typename Store, typename StoreChild>
mapTriplets build_chain(const oix &object, std::size_t objectCount, const BoxContents &contents,
                        bool (*belongs)(const oix &), Store store, StoreChild store_child, bool *built) {
  mapTriplets record;
  *built = false;
  if (!belongs(object)) return record;
  if (!is_container(object.className) && objectCount > 1) return record;
  store(object, record);
  if (object.className == kBoxClass)
    for (const oix *other : contents.candidates(object.identifier)) store_child(*other, object, record);
  *built = true;
  return record;
}

}  // namespace

void assembleAndProcessAsElement(const oix &object, std::size_t objectCount, const BoxContents &contents) {
  bool built = false;
  mapTriplets record =
      build_chain(object, objectCount, contents, isStoreable, storeAsTriplets, ifChildThenStoreAsTriplets, &built);
  if (!built) return;
  createChain(record, node_list);
  record.write();
}

void assembleAndProcessAsOldElement(const oix &object, std::size_t objectCount, const BoxContents &contents) {
  bool built = false;
  mapTriplets record = build_chain(object, objectCount, contents, isStoreableAsOld, storeAsTripletsAsOld,
                                   ifChildThenStoreAsTripletsAsOld, &built);
  if (built) createChain(record, old_node_list);
}

extern "C" int process(void) {
  for_each_object(retrieveFromMap);
  set_aside_unchanged_ports();
  for (int relation = 0; relation < cUpwardRelationships; ++relation)
    for_each_object([relation](oix &object) { accessContainers(object, relation); });
  const std::size_t objectCount = oix_list.size();
  const BoxContents contents(oix_list);
  for (const auto &object : oix_list) assembleAndProcessAsElement(*object, objectCount, contents);
  for (const auto &object : oix_list) assembleAndProcessAsOldElement(*object, objectCount, contents);
  makeBoxTuples(node_list);
  makeNetworkTuples(node_list);
  makeBoxTuples(old_node_list);
  makeNetworkTuples(old_node_list);
  // Outside a run (no database access object) the step ends with the map;
  // a corrupt map no longer tells what changed, so nothing more is written.
  if (potkdb != nullptr && !objectMapCorrupt()) writeStepElements();
  oix_list.clear();
  node_list.clear();
  old_node_list.clear();
  return 0;
}

// Needs both node lists still filled, so process calls it before clearing them. All the double
// nodes are made first, from the new and the old list together, and then written in the same
// order: networks, subnets, buses, boxes.
void writeStepElements() {
  makeDoubleNodesFromWorld(network_doublenode_list, node_list, old_node_list, "nvl_world",
                           nxis2otkview_IPX_networkTable, kNetworkViewTableRows);
  makeDoubleNodesFromNetwork(subnet_doublenode_list, node_list, old_node_list, "nvl_network",
                             nxis2otkview_IPX_subnetTable, kSubnetViewTableRows);
  // Starts from the same networks as the subnets above; the separate list and table are what make
  // these the bus elements.
  makeDoubleNodesFromNetwork(bus_doublenode_list, node_list, old_node_list, "nvl_network",
                             nxis2otkbus_IPX_ethernetTable, kBusTableRows);
  makeDoubleNodesFromBox(box_doublenode_list, node_list, old_node_list, "nvl_box",
                         otkCommonComponentPropertiesTable, kComponentTableRows);
  writeDoubleNodesFrom(network_doublenode_list, "nvl_world", nxis2otkview_IPX_networkTable,
                       kNetworkViewTableRows, nullptr, 0);
  writeDoubleNodesFrom(subnet_doublenode_list, "nvl_network", nxis2otkview_IPX_subnetTable,
                       kSubnetViewTableRows, nullptr, 0);
  writeDoubleNodesFrom(bus_doublenode_list, "nvl_network", nxis2otkbus_IPX_ethernetTable, kBusTableRows,
                       nullptr, 0);
  // Only the box components take their type from the precedence rules; the other three calls pass
  // no rules and a count of 0.
  writeDoubleNodesFrom(box_doublenode_list, "nvl_box", otkCommonComponentPropertiesTable,
                       kComponentTableRows, precedenceRulesTable, kPrecedenceRuleCount);
}
