/*
 * Turns the text of an IPv4 address into a host name, from a hosts file or from the system
 * resolver but never from both.
 */
#include "common/host_names.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <netdb.h>
#include <sstream>
#include <sys/socket.h>

namespace otk {

namespace {

// Looks the address up in a file of "address name [alias ...]" lines.
std::optional<std::string> from_hosts_file(const char *path, const std::string &ip_address) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string address, name;
    // Addresses are compared as text, so the file must spell them as the caller does. The first
    // matching line wins, and aliases are not read.
    if (fields >> address >> name && address == ip_address) return name;
  }
  return std::nullopt;
}

std::optional<std::string> from_resolver(const std::string &ip_address) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  if (inet_pton(AF_INET, ip_address.c_str(), &sin.sin_addr) != 1) return std::nullopt;
  char host[NI_MAXHOST];
  // NI_NAMEREQD makes an address without a name fail; otherwise its numeric form would come back
  // as if it were a name.
  if (getnameinfo(reinterpret_cast<sockaddr *>(&sin), sizeof sin, host, sizeof host, nullptr, 0,
                  NI_NAMEREQD) != 0)
    return std::nullopt;
  return std::string(host);
}

}  // namespace

std::optional<std::string> host_name_of(const std::string &ip_address) {
  if (const char *path = std::getenv("OTK_HOSTS_FILE")) return from_hosts_file(path, ip_address);
  return from_resolver(ip_address);
}

}  // namespace otk
