#include "host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace otk {

namespace {

// The address and names of each "address name [alias ...]" line of the
// file, until `wanted` returns true for one.
template <typename Wanted>
void read_hosts_file(const char *path, Wanted wanted) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string address, name;
    if (!(fields >> address)) continue;
    std::vector<std::string> names;
    while (fields >> name) names.push_back(name);
    if (!names.empty() && wanted(address, names)) return;
  }
}

std::optional<in_addr> dotted_address(const std::string &text) {
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return std::nullopt;
  return address;
}

std::optional<std::string> name_from_file(const char *path, const std::string &ip_address) {
  std::optional<std::string> found;
  read_hosts_file(path, [&](const std::string &address, const std::vector<std::string> &names) {
    if (address == ip_address) found = names.front();
    return found.has_value();
  });
  return found;
}

std::optional<in_addr> address_from_file(const char *path, const std::string &host) {
  std::optional<in_addr> found;
  read_hosts_file(path, [&](const std::string &address, const std::vector<std::string> &names) {
    for (const std::string &name : names)
      if (name == host) found = dotted_address(address);
    return found.has_value();
  });
  return found;
}

std::optional<std::string> name_from_resolver(const std::string &ip_address) {
  std::optional<in_addr> address = dotted_address(ip_address);
  if (!address) return std::nullopt;
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr = *address;
  char host[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<sockaddr *>(&sin), sizeof sin, host, sizeof host, nullptr, 0,
                  NI_NAMEREQD) != 0)
    return std::nullopt;
  return std::string(host);
}

std::optional<in_addr> address_from_resolver(const std::string &host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  in_addr address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return address;
}

}  // namespace

std::optional<std::string> host_name_of(const std::string &ip_address) {
  if (const char *path = std::getenv("OTK_HOSTS_FILE")) return name_from_file(path, ip_address);
  return name_from_resolver(ip_address);
}

std::optional<in_addr> address_of(const std::string &host) {
  if (std::optional<in_addr> dotted = dotted_address(host)) return dotted;
  if (const char *path = std::getenv("OTK_HOSTS_FILE")) return address_from_file(path, host);
  return address_from_resolver(host);
}

}  // namespace otk
