/*
 * Keeps the attributes of the two container classes and answers queries about them. setAttr fills
 * a field by attribute name and ignores names it does not know. getAttr hands the field asked for
 * to fieldAttr and leaves other names to identityAttr.
 */
#include "containernodes.h"

#include <cstring>

#include "ipx_results.h"

namespace {

// Every exported world is the one IPX internetwork.
constexpr const char *kWorldName = "IPX";

}  // namespace

void worldnode::setAttr(const char *attribute, const char *value) {
  // The given value is not used: whatever name was exported, the world is called "IPX".
  if (std::strcmp(attribute, "name") == 0) name = kWorldName;
  if (std::strcmp(attribute, "nvl_contain") == 0) nvl_contain = value;
}

int worldnode::getAttr(const std::string &attrName, std::string &value1, std::string &, std::string &,
                       std::string &, std::string &, int &, int &, int &, int &, int &, const std::string &match,
                       const std::string &compare1, const std::string &, const std::string &,
                       const std::string &, const std::string &, const std::string &suffix, const std::string &,
                       unsigned *, unsigned *) {
  // An empty match is passed on, so the caller's match never reaches a query for the name, while
  // nvl_contain does receive it.
  if (attrName == "name") return fieldAttr(name, value1, "", compare1, suffix);
  if (attrName == "nvl_contain") return fieldAttr(nvl_contain, value1, match, compare1, suffix);
  return identityAttr(attrName, value1);
}

bool worldnode::operator==(const worldnode &other) const {
  return oid == other.oid && className == other.className && name == other.name &&
         nvl_contain == other.nvl_contain;
}

void networknode::setAttr(const char *attribute, const char *value) {
  if (std::strcmp(attribute, "nNumber") == 0) nNumber = value;
  if (std::strcmp(attribute, "nNumberProtocol") == 0) nNumberProtocol = value;
  if (std::strcmp(attribute, "nvl_contain") == 0) nvl_contain = value;
  if (std::strcmp(attribute, "worldName") == 0) worldName = value;
}

int networknode::getAttr(const std::string &attrName, std::string &value1, std::string &, std::string &,
                         std::string &, std::string &, int &, int &, int &, int &, int &, const std::string &match,
                         const std::string &compare1, const std::string &, const std::string &,
                         const std::string &, const std::string &, const std::string &suffix,
                         const std::string &, unsigned *, unsigned *) {
  if (attrName == "nNumber") return fieldAttr(nNumber, value1, match, compare1, suffix);
  // As with a world's name, the caller's match is held back here; the number and the container get
  // it.
  if (attrName == "nNumberProtocol") return fieldAttr(nNumberProtocol, value1, "", compare1, suffix);
  if (attrName == "nvl_contain") return fieldAttr(nvl_contain, value1, match, compare1, suffix);
  return identityAttr(attrName, value1);
}

// worldName is not compared, so networks that differ only there are equal. boxnode::isEqual
// compares its network lists with this operator.
bool networknode::operator==(const networknode &other) const {
  return oid == other.oid && className == other.className && nNumber == other.nNumber &&
         nNumberProtocol == other.nNumberProtocol && nvl_contain == other.nvl_contain;
}
