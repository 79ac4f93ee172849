/*
 * Stores a machine's attributes by name, compares two machines and turns addresses into text.
 * Marker values sit in one array, and both markerField overloads find a slot by the position of
 * the name in kMarkerNames. setAttr writes through one of them and getFunctionName reads through
 * the other, which in turn serves isEqual.
 */
#include "boxnode.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>

#include "common/host_names.h"
#include "membernodes.h"

// The position of a name here is the index of its value in markers. isEqual uses index 0 directly,
// so nvl_nwfilesvr has to stay first.
const char *const boxnode::kMarkerNames[kFunctionMarkers] = {
    "nvl_nwfilesvr", "nvl_nwprintsvr", "nvl_sft3svr",   "nvl_msengine",       "nvl_ioengine",
    "nvl_hubfunc",   "nvl_nwconnect",  "nvl_lantern",   "nvl_rmonagent",      "nvl_bridge",
    "nvl_nwcommsvr", "nvl_ipxrouter",  "nvl_ipxworkstation", "nvl_hp_netprinter", "nvl_intel_netprinter",
    "nvl_netxplorer", "nvl_nma",       "nvl_old_nma",   "nvl_nla",            "nvl_terminalsvr",
    "nvl_nmssvr",    "nvl_unixware",
};

std::list<std::string> boxnode::elementName_list;

namespace {

constexpr std::size_t kLongestHostName = 255;
constexpr std::size_t kPhysicalDigits = 12;

// Every member of `these` has an equal member in `those`.
template <typename T>
bool containedIn(const std::list<T> &these, const std::list<T> &those) {
  return std::all_of(these.begin(), these.end(), [&](const T &item) {
    return std::find(those.begin(), those.end(), item) != those.end();
  });
}

// Order does not matter and repeats are not counted: {a, a, b} and {a, b} are the same set.
template <typename T>
bool sameSet(const std::list<T> &a, const std::list<T> &b) {
  return containedIn(a, b) && containedIn(b, a);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The used flag is left out, so an interface that a query has marked still equals its unmarked
// twin.
bool netAddresses::operator==(const netAddresses &other) const {
  return ipAddr == other.ipAddr && ipxAddr == other.ipxAddr && physicalAddr == other.physicalAddr &&
         frameTypeIPX == other.frameTypeIPX && frameTypeIP == other.frameTypeIP;
}

// The list is static, so destroying one box empties it for all; a listing in progress does not
// survive that.
boxnode::~boxnode() { elementName_list.clear(); }

std::string *boxnode::markerField(const char *attribute) {
  for (int i = 0; i < kFunctionMarkers; ++i)
    if (std::strcmp(attribute, kMarkerNames[i]) == 0) return &markers[i];
  return nullptr;
}

const std::string *boxnode::markerField(const std::string &attribute) const {
  for (int i = 0; i < kFunctionMarkers; ++i)
    if (attribute == kMarkerNames[i]) return &markers[i];
  return nullptr;
}

// Unknown attributes are ignored. The value must not be null, because it is assigned to a
// std::string.
void boxnode::setAttr(const char *attribute, const char *value) {
  if (std::strcmp(attribute, "name") == 0) name = value;
  if (std::strcmp(attribute, "internalNetAddr") == 0) internalNetAddr = value;
  if (std::strcmp(attribute, "sftLevel") == 0) sftLevel = value;
  if (std::string *marker = markerField(attribute)) *marker = value;
}

int boxnode::getFunctionName(const std::string &functionClass, std::string &marker) const {
  const bool isFunction = std::any_of(std::begin(nwFunctions), std::end(nwFunctions),
                                      [&](const char *name) { return functionClass == name; });
  // A marker outside nwFunctions gives 0 even when it is set; getAttr still answers it through
  // markerField.
  if (!isFunction) return 0;
  const std::string *field = markerField(functionClass);
  if (field == nullptr || field->empty()) return 0;
  marker = *field;
  return 1;
}

int boxnode::isEqual(const boxnode *other) const {
  if (oid != other->oid || className != other->className || name != other->name ||
      markers[0] != other->markers[0] || internalNetAddr != other->internalNetAddr || sftLevel != other->sftLevel)
    return 0;
  // Markers other than the first are compared only if nwFunctions lists them. An unset one leaves
  // its text empty, so two unset markers agree.
  for (const char *function : nwFunctions) {
    std::string mine, theirs;
    const int have = getFunctionName(function, mine), otherHas = other->getFunctionName(function, theirs);
    if (have != otherHas || mine != theirs) return 0;
  }
  if (!sameSet(interfaces, other->interfaces)) return 0;
  if (!sameSet(ipxNetworks, other->ipxNetworks)) return 0;
  return sameSet(ipNetworks, other->ipNetworks) ? 1 : 0;
}

void boxnode::octet_to_physical(const char *digits, std::size_t length, std::string &colonForm) {
  length = std::min(length, kPhysicalDigits);
  unsigned pairs[kPhysicalDigits / 2] = {};
  // A pair ends at the first character that is not a hexadecimal digit: "8" alone gives 8, not 80,
  // and "g8" gives 0.
  for (std::size_t pair = 0; pair < kPhysicalDigits / 2; ++pair)
    for (std::size_t i = 2 * pair; i < 2 * pair + 2 && i < length && hexValue(digits[i]) >= 0; ++i)
      pairs[pair] = pairs[pair] * 16 + static_cast<unsigned>(hexValue(digits[i]));
  // The size of the literal includes the terminator: 18 bytes, enough for six pairs of two digits.
  char text[sizeof "ff:ff:ff:ff:ff:ff"];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x:%x:%x", pairs[0], pairs[1], pairs[2], pairs[3], pairs[4],
                pairs[5]);
  colonForm = text;
}

void boxnode::get_hostbyaddr(unsigned long address, std::string &hostName) {
  in_addr in{};
  in.s_addr = static_cast<in_addr_t>(address);
  char dotted[INET_ADDRSTRLEN];
  ::inet_ntop(AF_INET, &in, dotted, sizeof dotted);
  hostName = otk::host_name_of(dotted).value_or(dotted).substr(0, kLongestHostName);
}

void boxnode::get_hostbyaddr_s(const std::string &dotted, std::string &hostName) {
  in_addr in{};
  // Text that is not an IPv4 address comes back unchanged, so callers get some text in either
  // case.
  if (::inet_pton(AF_INET, dotted.c_str(), &in) != 1) {
    hostName = dotted;
    return;
  }
  get_hostbyaddr(in.s_addr, hostName);
}
