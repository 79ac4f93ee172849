/*
 * Gets an RPC client for a program in two rounds over TCP: it connects to the host's port mapper
 * to ask for the program's port, then connects to that port on the same address. Both rounds go
 * through stream_client, which turns a connected descriptor into a handle that owns it. Each step
 * reports trouble by an empty result and fills the caller's RpcFailure only then, so the first
 * failure ends the work and is the one the caller sees.
 */
#include "rpc_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <rpc/pmap_prot.h>
#include <sys/socket.h>
#include <tavix.h>
#include <unistd.h>

#include "host_resolver.h"

namespace tavix {

// Meant for failed calls only: RPC_SUCCESS has no case and would come out as TAVIX_RPC_FAILURE,
// like any status not listed.
int code_of_call_failure(clnt_stat status) {
  switch (status) {
    case RPC_TIMEDOUT:
      return TAVIX_TIMED_OUT;
    case RPC_PROCUNAVAIL:
      return TAVIX_NO_SUCH_PROCEDURE;
    case RPC_PROGUNAVAIL:
      return TAVIX_NOT_REGISTERED;
    case RPC_PROGVERSMISMATCH:
      return TAVIX_VERSION_MISMATCH;
    case RPC_CANTSEND:
    case RPC_CANTRECV:
      return TAVIX_CANNOT_REACH;
    case RPC_CANTENCODEARGS:
      return TAVIX_BAD_ARGUMENT;
    default:
      return TAVIX_RPC_FAILURE;
  }
}

// Null gives an empty string; only the end is cut, so line breaks inside the text stay.
std::string trimmed(const char *text) {
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

namespace {

// What a failure to connect is called: an unanswered connect is a time-out.
int code_of_errno(int error) { return error == ETIMEDOUT ? TAVIX_TIMED_OUT : TAVIX_CANNOT_REACH; }

// Clamped because poll takes an int and reads a negative value as no time limit. 1 s and 500000 us
// give 1500; 3000000 s would be 3000000000 ms and is cut to 2147483647.
int timeout_ms(timeval timeout) {
  const long long ms = static_cast<long long>(timeout.tv_sec) * 1000 + timeout.tv_usec / 1000;
  return static_cast<int>(std::clamp<long long>(ms, 0, std::numeric_limits<int>::max()));
}

RpcFailure failure_of(int code, std::string detail, int rpc_status = 0, int system_errno = 0) {
  return RpcFailure{code, std::move(detail), rpc_status, system_errno};
}

// A stream to `address`, connected within `timeout`; -1 with the failure set.
int connect_within(const sockaddr_in &address, timeval timeout, const std::string &what, RpcFailure &failure) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    failure = failure_of(TAVIX_CANNOT_REACH, what + ": " + std::strerror(errno), 0, errno);
    return -1;
  }
  int error = 0;
  // The socket is non-blocking, so connect returns at once and the wait happens in poll, where it
  // can be bounded. A connect that succeeds immediately skips the poll.
  if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd watch{fd, POLLOUT, 0};
      const int ready = poll(&watch, 1, timeout_ms(timeout));
      // A writable socket only says that the attempt has ended. SO_ERROR tells how, and its 0 on
      // success replaces the EINPROGRESS still held in error.
      socklen_t length = sizeof error;
      if (ready == 0) error = ETIMEDOUT;
      else if (ready < 0) error = errno;
      else getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    }
  }
  // The RPC client gets a blocking descriptor, so O_NONBLOCK is removed once connected; failing to
  // do so counts as a failed connect.
  const int flags = fcntl(fd, F_GETFL);
  if (error == 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
  if (error == 0) error = errno;
  close(fd);
  failure = failure_of(code_of_errno(error), what + ": " + std::strerror(error), 0, error);
  return -1;
}

std::optional<sockaddr_in> ipv4_address_of(const char *host, RpcFailure &failure) {
  std::optional<in_addr> found = otk::address_of(host);
  if (!found) {
    failure = failure_of(TAVIX_UNKNOWN_HOST, host);
    return std::nullopt;
  }
  // The port stays 0 here; callers fill it in before connecting.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr = *found;
  return address;
}

ClientHandle stream_client(sockaddr_in address, unsigned long program, unsigned long version, timeval timeout,
                           const std::string &what, RpcFailure &failure) {
  const int fd = connect_within(address, timeout, what, failure);
  if (fd < 0) return nullptr;
  netbuf remote{sizeof address, sizeof address, &address};
  ClientHandle client(clnt_vc_create(fd, &remote, program, version, 0, 0));
  if (!client) {
    // No handle exists to own the descriptor yet, so it is closed by hand.
    close(fd);
    failure = failure_of(TAVIX_CANNOT_REACH, trimmed(clnt_spcreateerror(what.c_str())));
    return nullptr;
  }
  // From here destroying the client closes the descriptor too.
  clnt_control(client.get(), CLSET_FD_CLOSE, nullptr);
  return client;
}

// rpcbind's own answers to newer queries may name another address of the
// host than the one we were given; the port alone keeps us on that address.
std::optional<unsigned short> registered_port(sockaddr_in host_address, unsigned long program,
                                              unsigned long version, timeval timeout, const std::string &host,
                                              RpcFailure &failure) {
  // Changes this function's own copy, so the caller's address keeps its port.
  host_address.sin_port = htons(PMAPPORT);
  const std::string what = "rpcbind on " + host;
  ClientHandle rpcbind = stream_client(host_address, PMAPPROG, PMAPVERS, timeout, what, failure);
  if (!rpcbind) return std::nullopt;
  pmap query{program, version, IPPROTO_TCP, 0};
  u_long port = 0;
  const clnt_stat status = clnt_call(rpcbind.get(), PMAPPROC_GETPORT, reinterpret_cast<xdrproc_t>(xdr_pmap),
                                     reinterpret_cast<caddr_t>(&query), reinterpret_cast<xdrproc_t>(xdr_u_long),
                                     reinterpret_cast<caddr_t>(&port), timeout);
  if (status != RPC_SUCCESS) {
    // The error text is read from the client, which must still be alive here.
    failure = failure_of(code_of_call_failure(status), trimmed(clnt_sperror(rpcbind.get(), what.c_str())), status);
    return std::nullopt;
  }
  // A port of 0 is the mapper's answer for a program that is not registered. The upper bound is
  // checked before narrowing, since 70000 would otherwise become port 4464.
  if (port == 0 || port > std::numeric_limits<unsigned short>::max()) {
    failure = failure_of(TAVIX_NOT_REGISTERED,
                         "program " + std::to_string(program) + " version " + std::to_string(version) + " on " + host);
    return std::nullopt;
  }
  return static_cast<unsigned short>(port);
}

}  // namespace

// The timeout bounds each step, not the whole: with 5 s, connecting to the mapper, asking it and
// connecting to the program may together take about 15 s.
ClientHandle registered_client(const char *host, unsigned long program, unsigned long version, timeval timeout,
                               RpcFailure &failure) {
  std::optional<sockaddr_in> address = ipv4_address_of(host, failure);
  if (!address) return nullptr;
  std::optional<unsigned short> port = registered_port(*address, program, version, timeout, host, failure);
  if (!port) return nullptr;
  address->sin_port = htons(*port);
  return stream_client(*address, program, version, timeout, host, failure);
}

}  // namespace tavix
