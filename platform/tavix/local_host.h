// What counts as this host: an address of one of its interfaces, or the
// host's own name, "localhost" or such an address written out. Nothing here
// asks a name service.
#pragma once

#include <netinet/in.h>

#include <string>

namespace tavix {

// The host's own name ("" when it has none).
std::string this_host_name();
bool is_local_address(in_addr address);
bool names_this_host(const char *host);

}  // namespace tavix
