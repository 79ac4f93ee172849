#include "agent_client.h"

#include <memory>
#include <string>
#include <tavix.h>

#include "error_state.h"
#include "tavix_rpc.h"

namespace tavix {

namespace {

// Request kills must not be sent twice by transport retries, so they go over
// a stream, where each call is sent once.
constexpr const char *kTransport = "tcp";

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

int code_of_create_failure(clnt_stat status) {
  switch (status) {
    case RPC_UNKNOWNHOST:
    case RPC_UNKNOWNADDR:
    case RPC_N2AXLATEFAILURE:
      return TAVIX_UNKNOWN_HOST;
    case RPC_PROGNOTREGISTERED:
    case RPC_PROGUNAVAIL:
      return TAVIX_NOT_REGISTERED;
    case RPC_PROGVERSMISMATCH:
      return TAVIX_VERSION_MISMATCH;
    case RPC_TIMEDOUT:
      return TAVIX_TIMED_OUT;
    default:
      return TAVIX_CANNOT_REACH;
  }
}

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

// The cached handle when it serves `agent`, else a new one in its place.
CLIENT *client_for(const AgentAddress &agent, timeval timeout) {
  CachedClient &cache = cached_client();
  if (cache.serves(agent)) return cache.client.get();
  cache.client.reset();
  ClientHandle client(clnt_create_timed(agent.host, agent.program, agent.version, kTransport, &timeout));
  if (!client) {
    const auto &failure = rpc_createerr;
    // A host whose rpcbind does not answer in time has timed out like a call.
    const bool rpcbind_timed_out = failure.cf_stat == RPC_RPCBFAILURE && failure.cf_error.re_status == RPC_TIMEDOUT;
    const clnt_stat status = rpcbind_timed_out ? RPC_TIMEDOUT : failure.cf_stat;
    set_error(code_of_create_failure(status), trimmed(clnt_spcreateerror(agent.host)), failure.cf_stat,
              failure.cf_error.re_errno);
    return nullptr;
  }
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
