/*
 * Builds the schema rows at compile time and answers look-ups on them through hash indexes.
 * buildTable appends rows class by class through TableBuilder, and the finished array becomes
 * `aaa`. Each find function builds its own index on its first call and afterwards only probes it;
 * the pointers returned lead into `aaa` and stay valid for the whole run. The look-ups share one
 * static key buffer, so they must not run at the same time on several threads.
 */
#include "export_schema_table.h"

#include <array>
#include <string>
#include <unordered_map>

namespace {

constexpr int kPlainKind = 1;

constexpr const char *kObjectStatements[] = {"add-object", "delete-object", "update-object"};
constexpr const char *kRelationStatements[] = {"add-rel", "delete-rel", "update-rel"};

// The slots value ends up in maxAttributes of the object and attribute rows; relation rows get
// theirs as a separate argument.
struct ClassSpec {
  const char *name;
  int slots;
};

// Appends rows in call order, which matters because the indexes keep the first row of a key.
class TableBuilder {
 public:
  constexpr void objectRows(ClassSpec spec) {
    for (const char *statement : kObjectStatements)
      add({spec.name, statement, 2, {{kPlainKind, spec.name}, {kPlainKind, "object-id"}, {}, {}, {}}, "", "",
           0, "", "", spec.name, "object-id", spec.slots, "", ""});
  }

  constexpr void attributeRow(ClassSpec spec, const char *name, const char *type, int kind = kPlainKind) {
    add({spec.name, "attribute", 2, {{kind, name}, {kPlainKind, type}, {}, {}, {}}, "", "", 0, "", "",
         spec.name, "", spec.slots, name, type});
  }

  // A relation between `first` and `second`, stored on `storedOn`.
  constexpr void relationRows(const char *relation, const char *first, const char *second,
                              const char *storedOn, int slots, bool addOnly = false) {
    for (const char *statement : kRelationStatements) {
      // The views compare the text; comparing the bare pointers would depend on how the literals
      // are laid out in memory.
      if (addOnly && std::string_view(statement) != "add-rel") continue;
      const bool storedOnFirst = std::string_view(storedOn) == first;
      // The className column holds the relation here, not a class; the class that keeps the value
      // is in objectClass. For nvl_contain between nvl_world and nvl_network, stored on
      // nvl_network, objectParameter becomes "object-id2"; for nvl_bind between nvl_nsap and
      // nvl_lsap, stored on nvl_nsap, it becomes "object-id1".
      add({relation, statement, 5,
           {{kPlainKind, relation}, {kPlainKind, first}, {kPlainKind, "object-id1"}, {kPlainKind, second},
            {kPlainKind, "object-id2"}},
           first, "object-id1", 1, second, "object-id2", storedOn,
           storedOnFirst ? "object-id1" : "object-id2", slots, relation, "string"});
    }
  }

  // Adds eight rows: three object rows, two attributes and three relation rows under nvl_box. With
  // `named` false the "name" row is left out and seven remain. The relation rows carry 3 slots
  // whatever spec.slots says.
  constexpr void containedFunction(ClassSpec spec, bool named = true) {
    objectRows(spec);
    if (named) attributeRow(spec, "name", "string");
    attributeRow(spec, "nvl_contain", "string");
    relationRows("nvl_contain", "nvl_box", spec.name, spec.name, 3);
  }

  // Sized to the exact total: a row too many indexes past the end during constant evaluation,
  // which stops the build.
  std::array<ExportSchemaRow, numEntriesInaaa> rows{};
  int count = 0;

 private:
  constexpr void add(const ExportSchemaRow &row) { rows[count++] = row; }
};

constexpr TableBuilder buildTable() {
  TableBuilder table;
  const ClassSpec world{"nvl_world", 2}, network{"nvl_network", 3}, segment{"nvl_segment", 10},
      box{"nvl_box", 2}, lsap{"nvl_lsap", 3}, nsap{"nvl_nsap", 4}, fileServer{"nvl_nwfilesvr", 4};

  table.objectRows(world);
  table.attributeRow(world, "name", "string");
  table.attributeRow(world, "nvl_contain", "string");

  table.objectRows(network);
  table.attributeRow(network, "nNumber", "ip-addr,ipx-net-number");
  table.attributeRow(network, "nNumberProtocol", "string");
  table.attributeRow(network, "nvl_contain", "string");
  table.relationRows("nvl_contain", "nvl_world", "nvl_network", "nvl_network", 3);

  table.objectRows(segment);
  // The one attribute row of the table with the multi-valued kind, stored in the kind of its first
  // parameter.
  table.attributeRow(segment, "nvl_contain", "string", kMultiValuedKind);
  table.relationRows("nvl_contain", "nvl_network", "nvl_segment", "nvl_segment", 10);

  table.objectRows(box);
  table.attributeRow(box, "name", "string");
  table.attributeRow(box, "nvl_contain", "string");
  // Only the "add-rel" row is made, so findRelationRow gives null for "delete-rel" or "update-rel"
  // between these two classes.
  table.relationRows("nvl_contain", "nvl_network", "nvl_box", "nvl_box", 2, true);

  for (const ClassSpec port : {ClassSpec{"nvl_lanport", 3}, ClassSpec{"nvl_wanport", 3}}) {
    table.objectRows(port);
    table.attributeRow(port, "physicalAddr", "mac-addr");
    table.attributeRow(port, "nvl_contain", "string");
    table.attributeRow(port, "nvl_connect", "string");
    table.relationRows("nvl_contain", "nvl_box", port.name, port.name, 3);
    table.relationRows("nvl_connect", port.name, "nvl_segment", port.name, 3);
  }

  table.objectRows(lsap);
  table.attributeRow(lsap, "frameType", "string");
  table.attributeRow(lsap, "nvl_contain", "string");
  table.attributeRow(lsap, "nvl_bind", "string");
  table.relationRows("nvl_contain", "nvl_box", "nvl_lsap", "nvl_lsap", 3);
  table.relationRows("nvl_bind", "nvl_lsap", "nvl_wanport", "nvl_lsap", 3);
  table.relationRows("nvl_bind", "nvl_lsap", "nvl_lanport", "nvl_lsap", 3);

  table.objectRows(nsap);
  table.attributeRow(nsap, "networkAddr", "ip-addr|ipx-addr");
  table.attributeRow(nsap, "networkProtocol", "string");
  table.attributeRow(nsap, "nvl_contain", "string");
  table.attributeRow(nsap, "nvl_bind", "string");
  table.relationRows("nvl_bind", "nvl_nsap", "nvl_lsap", "nvl_nsap", 4);
  table.relationRows("nvl_contain", "nvl_box", "nvl_nsap", "nvl_nsap", 4);

  table.objectRows(fileServer);
  table.attributeRow(fileServer, "name", "string");
  // Has the same key as the row before it, so look-ups return the earlier one, but it still counts
  // towards numEntriesInaaa.
  table.attributeRow(fileServer, "name", "string");
  table.attributeRow(fileServer, "internalNetAddr", "string");
  table.attributeRow(fileServer, "sftLevel", "number");
  table.attributeRow(fileServer, "nvl_contain", "string");
  table.relationRows("nvl_contain", "nvl_box", "nvl_nwfilesvr", "nvl_nwfilesvr", 3);

  for (const char *name : {"nvl_sft3svr", "nvl_msengine", "nvl_hubfunc", "nvl_nwprintsvr", "nvl_unixware",
                           "nvl_terminalsvr", "nvl_lantern", "nvl_rmonagent", "nvl_bridge", "nvl_nwconnect",
                           "nvl_nwcommsvr", "nvl_hp_netprinter", "nvl_intel_netprinter"})
    table.containedFunction({name, 4});
  table.containedFunction({"nvl_ioengine", 4}, false);
  for (const char *name : {"nvl_nma", "nvl_netxplorer", "nvl_nmssvr", "nvl_ipxrouter", "nvl_ipxworkstation",
                           "nvl_old_nma", "nvl_nla"})
    table.containedFunction({name, 2});
  return table;
}

constexpr TableBuilder kTable = buildTable();
// Catches a row too few, which would leave a blank entry with null names at the end. The sum is 90
// rows up to nvl_nwfilesvr, 13 * 8 = 104 for the first list, 7 for nvl_ioengine and 7 * 8 = 56 for
// the last list: 257. Any row added or removed above must change the constant too.
static_assert(kTable.count == numEntriesInaaa, "every row of the export schema is written");

// Look-ups by the columns that the intake compares; the first row of a key wins.
using RowIndex = std::unordered_map<std::string, const ExportSchemaRow *>;

// Look-ups build their key in one reused buffer, so that they allocate nothing.
const std::string &keyOf(std::initializer_list<std::string_view> columns) {
  // The returned reference is overwritten by the next call, so a caller must use or copy the key
  // before building another.
  static std::string key;
  key.clear();
  for (std::string_view column : columns) {
    key.append(column);
    // The NUL after each column keeps the boundaries apart: "ab" with "c" and "a" with "bc" would
    // otherwise give the same key.
    key.push_back('\0');
  }
  return key;
}

template <typename KeyOfRow>
RowIndex buildIndex(KeyOfRow keyOfRow) {
  RowIndex index;
  // emplace leaves an existing key alone, which is what makes the first row win. The stored
  // address points into `aaa`, so the loop must bind by reference and not to a copy.
  for (const ExportSchemaRow &row : aaa) index.emplace(keyOfRow(row), &row);
  return index;
}

const ExportSchemaRow *find(const RowIndex &index, const std::string &key) {
  auto found = index.find(key);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace

const std::array<ExportSchemaRow, numEntriesInaaa> aaa = kTable.rows;

const ExportSchemaRow *findObjectRow(std::string_view statement, std::string_view className) {
  // Rows of every kind enter this index; the statement in the key keeps an "add-object" row apart
  // from an attribute or relation row with the same first parameter.
  static const RowIndex index = buildIndex(
      [](const ExportSchemaRow &row) { return keyOf({row.statement, row.parameters[0].value}); });
  return find(index, keyOf({statement, className}));
}

const ExportSchemaRow *findRelationRow(std::string_view statement, std::string_view relation,
                                       std::string_view firstClass, std::string_view secondClass) {
  static const RowIndex index = buildIndex([](const ExportSchemaRow &row) {
    // Shorter rows all share the empty key. No look-up can reach it, because a key of four columns
    // holds at least four NULs.
    if (row.parameterCount < 5) return std::string();
    return keyOf({row.statement, row.parameters[0].value, row.parameters[1].value, row.parameters[3].value});
  });
  return find(index, keyOf({statement, relation, firstClass, secondClass}));
}

const ExportSchemaRow *findAttributeRow(std::string_view statement, std::string_view name,
                                        std::string_view className) {
  // The class is part of the key because names such as "nvl_contain" occur as attributes of many
  // classes.
  static const RowIndex index = buildIndex([](const ExportSchemaRow &row) {
    return keyOf({row.statement, row.parameters[0].value, row.className});
  });
  return find(index, keyOf({statement, name, className}));
}
