#include "agent_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <rpc/pmap_prot.h>
#include <string>
#include <sys/socket.h>
#include <tavix.h>
#include <unistd.h>

#include "error_state.h"
#include "tavix_rpc.h"

namespace tavix {

namespace {

struct ClientDestroyer {
  void operator()(CLIENT *client) const { clnt_destroy(client); }
};
using ClientHandle = std::unique_ptr<CLIENT, ClientDestroyer>;

// The handle of the agent called last. All mode calls the same few agents
// for every record of the log; a new connection per call would cost a
// rpcbind look-up and a connect each time.
struct CachedClient {
  std::string host;
  unsigned long program = 0;
  unsigned long version = 0;
  ClientHandle client;

  bool serves(const AgentAddress &agent) const {
    return client && host == agent.host && program == agent.program && version == agent.version;
  }
};

CachedClient &cached_client() {
  static CachedClient cache;
  return cache;
}

// What a failure to connect is called: an unanswered connect is a time-out.
int code_of_errno(int error) { return error == ETIMEDOUT ? TAVIX_TIMED_OUT : TAVIX_CANNOT_REACH; }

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

std::string trimmed(const char *text) {
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

int timeout_ms(timeval timeout) {
  const long long ms = static_cast<long long>(timeout.tv_sec) * 1000 + timeout.tv_usec / 1000;
  return static_cast<int>(std::clamp<long long>(ms, 0, std::numeric_limits<int>::max()));
}

std::optional<sockaddr_in> ipv4_address_of(const char *host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
    set_error(TAVIX_UNKNOWN_HOST, host);
    return std::nullopt;
  }
  sockaddr_in address;
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);
  return address;
}

// A stream to `address`, connected within `timeout`; -1 with tavix_error set.
int connect_within(const sockaddr_in &address, timeval timeout, const std::string &what) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    set_error(TAVIX_CANNOT_REACH, what + ": " + std::strerror(errno), 0, errno);
    return -1;
  }
  int error = 0;
  if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd watch{fd, POLLOUT, 0};
      const int ready = poll(&watch, 1, timeout_ms(timeout));
      socklen_t length = sizeof error;
      if (ready == 0) error = ETIMEDOUT;
      else if (ready < 0) error = errno;
      else getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    }
  }
  const int flags = fcntl(fd, F_GETFL);
  if (error == 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
  if (error == 0) error = errno;
  close(fd);
  set_error(code_of_errno(error), what + ": " + std::strerror(error), 0, error);
  return -1;
}

// An RPC client over a stream to `address`; null with tavix_error set.
ClientHandle stream_client(sockaddr_in address, unsigned long program, unsigned long version, timeval timeout,
                           const std::string &what) {
  const int fd = connect_within(address, timeout, what);
  if (fd < 0) return nullptr;
  netbuf remote{sizeof address, sizeof address, &address};
  ClientHandle client(clnt_vc_create(fd, &remote, program, version, 0, 0));
  if (!client) {
    close(fd);
    set_error(TAVIX_CANNOT_REACH, trimmed(clnt_spcreateerror(what.c_str())));
    return nullptr;
  }
  clnt_control(client.get(), CLSET_FD_CLOSE, nullptr);
  return client;
}

// The agent's port, asked of the host's rpcbind by program and version.
// rpcbind's own answers to newer queries may name another address of the
// host than the one we were given; the port alone keeps us on that address.
std::optional<unsigned short> agent_port(sockaddr_in host_address, const AgentAddress &agent, timeval timeout) {
  host_address.sin_port = htons(PMAPPORT);
  const std::string what = std::string("rpcbind on ") + agent.host;
  ClientHandle rpcbind = stream_client(host_address, PMAPPROG, PMAPVERS, timeout, what);
  if (!rpcbind) return std::nullopt;
  pmap query{agent.program, agent.version, IPPROTO_TCP, 0};
  u_long port = 0;
  const clnt_stat status = clnt_call(rpcbind.get(), PMAPPROC_GETPORT, reinterpret_cast<xdrproc_t>(xdr_pmap),
                                     reinterpret_cast<caddr_t>(&query), reinterpret_cast<xdrproc_t>(xdr_u_long),
                                     reinterpret_cast<caddr_t>(&port), timeout);
  if (status != RPC_SUCCESS) {
    set_error(code_of_call_failure(status), trimmed(clnt_sperror(rpcbind.get(), what.c_str())), status);
    return std::nullopt;
  }
  if (port == 0 || port > std::numeric_limits<unsigned short>::max()) {
    set_error(TAVIX_NOT_REGISTERED, "program " + std::to_string(agent.program) + " version " +
                                        std::to_string(agent.version) + " on " + agent.host);
    return std::nullopt;
  }
  return static_cast<unsigned short>(port);
}

// The cached handle when it serves `agent`, else a new one in its place.
CLIENT *client_for(const AgentAddress &agent, timeval timeout) {
  CachedClient &cache = cached_client();
  if (cache.serves(agent)) return cache.client.get();
  cache.client.reset();
  std::optional<sockaddr_in> address = ipv4_address_of(agent.host);
  if (!address) return nullptr;
  const std::optional<unsigned short> port = agent_port(*address, agent, timeout);
  if (!port) return nullptr;
  address->sin_port = htons(*port);
  ClientHandle client = stream_client(*address, agent.program, agent.version, timeout, agent.host);
  if (!client) return nullptr;
  cache.host = agent.host;
  cache.program = agent.program;
  cache.version = agent.version;
  cache.client = std::move(client);
  return cache.client.get();
}

}  // namespace

bool call_agent(const AgentAddress &agent, unsigned long procedure, xdrproc_t encode, void *args,
                int *agent_status, timeval timeout) {
  trace(std::string("calling procedure ") + std::to_string(procedure) + " of program " +
        std::to_string(agent.program) + " version " + std::to_string(agent.version) + " on " + agent.host);
  CLIENT *client = client_for(agent, timeout);
  if (client == nullptr) return false;
  const clnt_stat status = clnt_call(client, procedure, encode, static_cast<caddr_t>(args),
                                     reinterpret_cast<xdrproc_t>(xdr_tavix_kill_status),
                                     reinterpret_cast<caddr_t>(agent_status), timeout);
  if (status == RPC_SUCCESS) return true;
  rpc_err detail{};
  clnt_geterr(client, &detail);
  set_error(code_of_call_failure(status), trimmed(clnt_sperror(client, agent.host)), status, detail.re_errno);
  // After a failure the stream may still carry a late reply or be broken:
  // the next call starts afresh.
  cached_client().client.reset();
  return false;
}

}  // namespace tavix
