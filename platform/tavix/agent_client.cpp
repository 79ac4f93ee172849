#include "agent_client.h"

#include <string>
#include <tavix.h>

#include "error_state.h"
#include "rpc_stream.h"
#include "tavix_rpc.h"

namespace tavix {

namespace {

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

void report(const RpcFailure &failure) {
  set_error(failure.code, failure.detail, failure.rpc_status, failure.system_errno);
}

// The cached handle when it serves `agent`, else a new one in its place.
CLIENT *client_for(const AgentAddress &agent, timeval timeout) {
  CachedClient &cache = cached_client();
  if (cache.serves(agent)) return cache.client.get();
  cache.client.reset();
  RpcFailure failure;
  ClientHandle client = registered_client(agent.host, agent.program, agent.version, timeout, failure);
  if (!client) {
    report(failure);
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
