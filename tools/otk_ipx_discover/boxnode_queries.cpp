// The element queries of a machine: its name, the names it may be stored
// under, its address groups, its IPX networks and internetwork memberships,
// and its NetWare function markers.
#include <strings.h>

#include "boxnode.h"
#include "ipx_results.h"
#include "otk_db.h"

namespace {

// An IPX address of twenty zeros names no machine.
const std::string kNoIpxAddress(20, '0');

// A value counts in the address-group queries from two characters on.
bool counts(const std::string &value) { return value.size() >= 2; }

bool namesMachine(const std::string &ipxAddr) { return !ipxAddr.empty() && ipxAddr != kNoIpxAddress; }

std::string hostOf(const std::string &ipAddr) {
  std::string host;
  boxnode::get_hostbyaddr_s(ipAddr, host);
  return host;
}

std::string colonFormOf(const netAddresses &interface) {
  std::string colon;
  boxnode::octet_to_physical(interface.physicalAddr.c_str(), interface.physicalAddr.size(), colon);
  return colon;
}

// Adds the element name that the database index holds for this address. Without a database, or
// without an entry, the list stays as it is.
void addIndexedOwner(std::list<std::string> &names, int kind, const std::string &address) {
  if (potkdb == nullptr) return;
  if (std::optional<std::string> owner = potkdb->getElementNameForIndex(kind, address)) names.push_back(*owner);
}

// Hands out the first text of the shared list, one per call.
int nextFromList(unsigned *iterator, std::string &value1) {
  if (boxnode::elementName_list.empty()) return ipx::kNoValue;
  value1 = boxnode::elementName_list.front();
  boxnode::elementName_list.pop_front();
  // The count is more than a tally: once it is above zero, getAttr no longer clears the list and
  // the listing methods no longer refill it.
  ++*iterator;
  // The last text is also returned as kValueAndMore; the end shows only on the next call, as
  // kNoValue.
  return ipx::kValueAndMore;
}

// How an interface fared against the compare values of an address group.
struct GroupMatch {
  bool passes = false;
  bool addressCompared = false;  // an IP or IPX comparison was made
  bool physicalCompared = false;
};

// Each compare value is tested only when it and the interface's own value both count, so a missing
// value on either side never rejects. A real difference rejects at once.
GroupMatch matchInterface(const netAddresses &interface, const std::string &compare1, const std::string &compare2,
                          const std::string &compare3) {
  GroupMatch match;
  // A physical address alone is not enough; the interface needs an IP or IPX address that counts.
  if (!counts(interface.ipAddr) && !counts(interface.ipxAddr)) return match;
  if (counts(compare1) && counts(interface.ipAddr)) {
    if (compare1 != interface.ipAddr) return match;
    match.addressCompared = true;
  }
  if (counts(compare2) && counts(interface.ipxAddr)) {
    if (compare2 != interface.ipxAddr) return match;
    match.addressCompared = true;
  }
  if (counts(compare3) && counts(interface.physicalAddr)) {
    // The interface's side has no leading zeros, so compare3 must be written the same way:
    // "8:0:20:11:AB:C" matches 08002011AB0C, "08:00:20:11:AB:0C" does not.
    if (strcasecmp(compare3.c_str(), colonFormOf(interface).c_str()) != 0) return match;
    match.physicalCompared = true;
  }
  // Passing means that nothing disagreed. With three empty compare values the interface passes and
  // both flags stay false.
  match.passes = true;
  return match;
}

}  // namespace

int boxnode::getAttr(const std::string &attrName, std::string &value1, std::string &value2, std::string &value3,
                     std::string &value4, std::string &value5, int &, int &, int &, int &, int &,
                     const std::string &match, const std::string &compare1, const std::string &compare2,
                     const std::string &compare3, const std::string &, const std::string &,
                     const std::string &suffix, const std::string &, unsigned *, unsigned *iterator) {
  // A zero iterator starts a new listing, so texts left from one that was broken off, perhaps on
  // another box, must go first. A null iterator leaves the list alone.
  if (iterator != nullptr && *iterator == 0) elementName_list.clear();
  const bool comparingForm = comparing(match);
  if (attrName == "name") return nameAttr(comparingForm, value1, compare1);
  if (attrName == "netaddresses") {
    // This attribute exists only as a listing, so it needs an iterator and has no comparing form.
    if (iterator == nullptr || comparingForm) return ipx::kNoValue;
    return keyListAttr(iterator, value1);
  }
  if (attrName == "netaddress" || attrName == "netaddress1" || attrName == "netaddress2")
    return addressGroupAttr(attrName, comparingForm, value1, value2, value3, value4, value5, compare1, compare2,
                            compare3);
  if (attrName == "nNumber") return networkListAttr(false, comparingForm, iterator, value1, compare1, suffix);
  if (attrName == "nNumber_nvl_contain")
    return networkListAttr(true, comparingForm, iterator, value1, compare1, suffix);
  const std::string *field = attrName == "internalNetAddr" ? &internalNetAddr
                             : attrName == "sftLevel"      ? &sftLevel
                                                           : markerField(attrName);
  if (field != nullptr) {
    // An empty field counts as not set, and value1 keeps what the caller had in it.
    if (field->empty()) return ipx::kNoValue;
    value1 = *field;
    return ipx::kValue;
  }
  return identityAttr(attrName, value1);
}

// Only the first interface gives the name. The plain form always succeeds, with "Unknown" as the
// last resort; the comparing form gives kNoValue when there is no usable address.
int boxnode::nameAttr(bool comparingForm, std::string &value1, const std::string &compare1) const {
  if (!comparingForm) {
    value1 = "Unknown";
    if (interfaces.empty()) return ipx::kValue;
    const netAddresses &first = interfaces.front();
    if (!first.ipAddr.empty())
      value1 = hostOf(first.ipAddr);
    else if (namesMachine(first.ipxAddr))
      value1 = first.ipxAddr;
    return ipx::kValue;
  }
  if (interfaces.empty()) return ipx::kNoValue;
  const netAddresses &first = interfaces.front();
  // With host "hub", IPX address A and compare1 "hub", the result is A. Without a usable IPX
  // address the equal "hub" is returned after all.
  const std::string host = first.ipAddr.empty() ? std::string() : hostOf(first.ipAddr);
  // A name that differs from the stored one is preferred to an equal one.
  if (!first.ipAddr.empty() && host != compare1) value1 = host;
  else if (namesMachine(first.ipxAddr) && first.ipxAddr != compare1) value1 = first.ipxAddr;
  else if (!first.ipAddr.empty()) value1 = host;
  else if (namesMachine(first.ipxAddr)) value1 = first.ipxAddr;
  else return ipx::kNoValue;
  return ipx::kValue;
}

int boxnode::keyListAttr(unsigned *iterator, std::string &value1) const {
  // The first call collects all candidates and the later ones only take from the list. Repeats are
  // kept, for example when the index owner is also the host name.
  if (*iterator == 0) {
    for (const netAddresses &interface : interfaces) {
      if (!interface.ipAddr.empty()) {
        elementName_list.push_back(hostOf(interface.ipAddr));
        addIndexedOwner(elementName_list, kIpTree, interface.ipAddr);
      }
      // Here the index owner goes before the address itself, whereas for IP the host name goes
      // before the owner. Callers receive the texts in this order.
      if (!interface.ipxAddr.empty()) {
        addIndexedOwner(elementName_list, kIpxTree, interface.ipxAddr);
        elementName_list.push_back(interface.ipxAddr);
      }
      if (!interface.physicalAddr.empty())
        addIndexedOwner(elementName_list, kPhysicalTree, colonFormOf(interface));
    }
  }
  return nextFromList(iterator, value1);
}

int boxnode::addressGroupAttr(const std::string &attrName, bool comparingForm, std::string &value1,
                              std::string &value2, std::string &value3, std::string &value4, std::string &value5,
                              const std::string &compare1, const std::string &compare2,
                              const std::string &compare3) {
  // In the plain form, "netaddress1" and "netaddress2" claim the interface they return, so the
  // next such call moves on to another. This method never takes the mark away.
  const bool marking = !comparingForm && attrName != "netaddress";
  auto take = [&](netAddresses &interface, bool matched) {
    if (matched) value1 = compare1;
    value2 = interface.ipxAddr;
    value3 = colonFormOf(interface);
    // The IP frame type is given only when compare1 has matched this interface's IP address; the
    // IPX one below needs no match.
    if (matched && counts(compare1) && counts(interface.ipAddr) && counts(interface.frameTypeIP))
      value4 = interface.frameTypeIP;
    if (counts(interface.ipxAddr) && counts(interface.frameTypeIPX)) value5 = interface.frameTypeIPX;
    if (marking) interface.used = 1;
    return ipx::kValue;
  };
  for (netAddresses &interface : interfaces) {
    if (marking && interface.used == 1) continue;
    const GroupMatch match = matchInterface(interface, compare1, compare2, compare3);
    if (!match.passes) continue;
    // In the comparing form it is not enough that nothing disagreed: at least one value must have
    // been compared and found equal.
    if (comparingForm && !match.addressCompared && !match.physicalCompared) continue;
    return take(interface, true);
  }
  if (comparingForm) return ipx::kNoValue;
  // The plain form falls back on the first interface still free, even one that disagreed with the
  // compare values; value1 and value4 are then left untouched.
  for (netAddresses &interface : interfaces)
    if (!marking || interface.used != 1) return take(interface, false);
  return ipx::kNoValue;
}

// The comparing form looks at the IPX networks alone. The plain form of a membership query also
// needs two IPX networks, or one IPX and at least two IP networks; one of each gives kNoValue.
int boxnode::networkListAttr(bool memberships, bool comparingForm, unsigned *iterator, std::string &value1,
                             const std::string &compare1, const std::string &suffix) const {
  auto textOf = [&](const networknode &network) -> const std::string & {
    return memberships ? network.nvl_contain : network.nNumber;
  };
  if (comparingForm) {
    for (const networknode &network : ipxNetworks) {
      // The suffix is added before comparing but not returned: number "A1" with suffix ".x"
      // matches compare1 "A1.x" and gives "A1".
      if (network.nNumber.empty() || textOf(network) + suffix != compare1) continue;
      value1 = textOf(network);
      return ipx::kValue;
    }
    return ipx::kNoValue;
  }
  // A machine belongs to the internetwork view only when it joins networks.
  if (memberships && ipxNetworks.size() < 2 && !(ipxNetworks.size() == 1 && ipNetworks.size() >= 2))
    return ipx::kNoValue;
  if (iterator == nullptr) return ipx::kNoValue;
  // Networks without a number are skipped for memberships too, and a world shared by two networks
  // is listed twice.
  if (*iterator == 0)
    for (const networknode &network : ipxNetworks)
      if (!network.nNumber.empty()) elementName_list.push_back(textOf(network));
  return nextFromList(iterator, value1);
}
