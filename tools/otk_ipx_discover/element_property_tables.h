// The four element property tables: for each element family, which node
// attribute fills which database category and property of the element.
#pragma once

// One row of a property table.
struct nxis2otk {
  const char *property;  // property name, address group list, "view", "Connection", "Agent" or the type
  const char *kind;      // the category of elemBuf::get and elemBuf::set, or a special kind
  const char *attr;      // the node attribute that supplies the value; empty: none
  const char *suffix;    // appended to every value taken from a node
  const char *how;       // "type" or "key" or empty
  const char *match;     // "exact" or empty, passed to the node query
};

inline constexpr const char *kForDefinitionOnly = "for-definition-only";
inline constexpr const char *kReadOnlyFromIndex = "read-only-from-3btree-db";
inline constexpr const char *kHowType = "type";
inline constexpr const char *kHowKey = "key";

extern const nxis2otk otkCommonComponentPropertiesTable[];
extern const int kComponentTableRows;
extern const nxis2otk nxis2otkbus_IPX_ethernetTable[];
extern const int kBusTableRows;
extern const nxis2otk nxis2otkview_IPX_networkTable[];
extern const int kNetworkViewTableRows;
extern const nxis2otk nxis2otkview_IPX_subnetTable[];
extern const int kSubnetViewTableRows;

// Rows that are never filled, copied or compared as values: the type row
// and the two special kinds.
bool IsValueRow(const nxis2otk &row);
