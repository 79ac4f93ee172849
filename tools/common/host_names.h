// Host name of an IP address. When OTK_HOSTS_FILE names a hosts file the
// answer comes from that file alone and no query leaves the machine.
#pragma once

#include <optional>
#include <string>

namespace otk {

std::optional<std::string> host_name_of(const std::string &ip_address);

}  // namespace otk
