/*
 * Decides whether an address or a written host name belongs to this machine, from gethostname and
 * the kernel's interface list. The name test tries the fixed texts first and hands a dotted IPv4
 * address on to the address test.
 */
#include "local_host.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "tavix.h"

namespace tavix {

namespace {

struct InterfacesFree {
  void operator()(ifaddrs *list) const { freeifaddrs(list); }
};

}  // namespace

std::string this_host_name() {
  // One byte less than the zeroed array is offered, so a name that gethostname cuts short still
  // ends in a null.
  char own[TAVIX_TEXT_SIZE] = {};
  if (gethostname(own, sizeof own - 1) != 0) return {};
  return own;
}

bool is_local_address(in_addr address) {
  // The address every event comes from, known without asking the kernel.
  if (address.s_addr == htonl(INADDR_LOOPBACK)) return true;
  ifaddrs *first = nullptr;
  if (getifaddrs(&first) != 0) return false;
  std::unique_ptr<ifaddrs, InterfacesFree> list(first);
  for (ifaddrs *each = first; each; each = each->ifa_next) {
    // An interface without an address is listed with a null ifa_addr.
    if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET) continue;
    if (reinterpret_cast<const sockaddr_in *>(each->ifa_addr)->sin_addr.s_addr == address.s_addr) return true;
  }
  return false;
}

bool names_this_host(const char *host) {
  if (!host || !*host) return false;
  if (std::strcmp(host, "localhost") == 0) return true;
  if (this_host_name() == host) return true;
  in_addr address{};
  return inet_pton(AF_INET, host, &address) == 1 && is_local_address(address);
}

}  // namespace tavix
