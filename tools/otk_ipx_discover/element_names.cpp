/*
 * Classifies element names and types by plain text tests, and derives a bus name from a subnet
 * view name. The suffixes here must agree with those in the property tables, or elements written
 * from the tables are no longer recognised.
 */
#include "element_names.h"

#include <cstring>

namespace {

constexpr const char *kInternetworkSuffix = "-Internetwork";
constexpr const char *kSubnetSuffix = "-ipx-network";
constexpr const char *kBusSuffix = "-ipx-n";
constexpr const char *kComponentPrefix = "component";
constexpr std::size_t kSubnetNameRoom = 128;

// Matches anywhere in the text, not just at the end; a null text gives false.
bool contains(const char *text, const char *part) {
  return text != nullptr && std::strstr(text, part) != nullptr;
}

}  // namespace

bool IsANet(const char *name) { return contains(name, kInternetworkSuffix); }

bool IsASubNet(const char *name) { return contains(name, kSubnetSuffix); }

bool IsABusName(const char *name) { return contains(name, kBusSuffix); }

bool IsAComponent(const char *type) {
  return type != nullptr && std::strncmp(type, kComponentPrefix, std::strlen(kComponentPrefix)) == 0;
}

int MustHaveAnEthernet(const char *) { return 1; }

const char *GetBusNameFromSubNetName(const char *subnet_view_name) {
  static char bus_name[kSubnetNameRoom + 8];
  bus_name[0] = '\0';
  if (subnet_view_name == nullptr) return bus_name;
  const char *suffix = std::strstr(subnet_view_name, kSubnetSuffix);
  std::size_t stem = suffix != nullptr ? static_cast<std::size_t>(suffix - subnet_view_name)
                                       : std::strlen(subnet_view_name);
  // The longest stem is 127 characters; with the 6 of "-ipx-n" and the end mark that makes 134,
  // within the 136 of the buffer. For example "00A1-ipx-network" has a stem of 4 and gives
  // "00A1-ipx-n".
  if (stem >= kSubnetNameRoom) return bus_name;
  std::memcpy(bus_name, subnet_view_name, stem);
  std::memcpy(bus_name + stem, kBusSuffix, std::strlen(kBusSuffix) + 1);
  return bus_name;
}
