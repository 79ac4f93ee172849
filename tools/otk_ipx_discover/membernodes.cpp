/*
 * Stores exported attributes, which arrive as pairs of name and value, in the fields of the node
 * classes. Each setAttr compares the name with those its class knows and copies the value on a
 * match; an unknown name is ignored without notice. Values must not be null, since they are copied
 * into strings.
 */
#include "membernodes.h"

#include <cstring>

// Each name must fit 40 bytes with its terminator. A new name needs cnwFuncions raised too: a
// surplus one does not compile, and a count set too high leaves empty names at the end.
const char nwFunctions[cnwFuncions][40] = {
    "nvl_nma",       "nvl_netxplorer", "nvl_nmssvr",    "nvl_ipxrouter",     "nvl_ipxworkstation",
    "nvl_old_nma",   "nvl_nla",        "nvl_sft3svr",   "nvl_msengine",      "nvl_ioengine",
    "nvl_hubfunc",   "nvl_nwprintsvr", "nvl_unixware",  "nvl_terminalsvr",   "nvl_lantern",
    "nvl_rmonagent", "nvl_bridge",     "nvl_nwconnect", "nvl_nwcommsvr",     "nvl_hp_netprinter",
    "nvl_intel_netprinter",
};

namespace {

bool named(const char *attribute, const char *name) { return std::strcmp(attribute, name) == 0; }

}  // namespace

void segmentnode::setAttr(const char *attribute, const char *value) {
  // Appends where the single fields of other nodes overwrite, so a repeated attribute adds another
  // network, duplicates included.
  if (named(attribute, "nvl_contain")) nvl_contain.push_back(value);
}

void lanportnode::setAttr(const char *attribute, const char *value) {
  if (named(attribute, "physicalAddr")) physicalAddr = value;
  if (named(attribute, "nvl_connect")) nvl_connect = value;
}

void lsapnode::setAttr(const char *attribute, const char *value) {
  if (named(attribute, "frameType")) frameType = value;
  if (named(attribute, "nvl_bind")) nvl_bind = value;
}

void nsapnode::setAttr(const char *attribute, const char *value) {
  if (named(attribute, "networkAddr")) networkAddr = value;
  if (named(attribute, "networkProtocol")) networkProtocol = value;
  if (named(attribute, "nvl_bind")) nvl_bind = value;
  if (named(attribute, "nvl_contain")) nvl_contain = value;
}

void nwfunctionnode::setAttr(const char *attribute, const char *value) {
  if (named(attribute, "name")) name = value;
  if (named(attribute, "nvl_contain")) nvl_contain = value;
}

void nwfilesvrnode::setAttr(const char *attribute, const char *value) {
  nwfunctionnode::setAttr(attribute, value);
  if (named(attribute, "internalNetAddr")) internalNetAddr = value;
  if (named(attribute, "sftLevel")) sftLevel = value;
}
