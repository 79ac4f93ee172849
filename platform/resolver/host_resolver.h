// Host names and addresses. When OTK_HOSTS_FILE names a hosts file, the
// answers come from that file alone and no query leaves the machine.
#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>

namespace otk {

// The host name of a dotted IPv4 address.
std::optional<std::string> host_name_of(const std::string &ip_address);
// The IPv4 address of a host name or of a dotted address.
std::optional<in_addr> address_of(const std::string &host);

}  // namespace otk
