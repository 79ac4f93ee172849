// Request kills: the two kill procedures every management agent serves.
#include <cstring>
#include <string>
#include <tavix.h>

#include "agent_client.h"
#include "error_state.h"
#include "tavix_rpc.h"

namespace {

// Run before a call is built, because both names are later turned into std::string, which must not
// be given null. An empty manager name passes, an empty agent name does not; a manager name of
// exactly TAVIX_HOST_NAME_MAX characters still fits.
bool valid_names(const char *agent_host, const char *manager_host) {
  if (agent_host == nullptr || *agent_host == '\0') {
    tavix::set_error(TAVIX_BAD_ARGUMENT, "no agent host");
    return false;
  }
  if (manager_host == nullptr || std::strlen(manager_host) > TAVIX_HOST_NAME_MAX) {
    tavix::set_error(TAVIX_BAD_ARGUMENT, "manager host name missing or too long");
    return false;
  }
  return true;
}

// Sends one kill and turns the agent's status into the library's result.
int send_kill(const tavix::AgentAddress &agent, unsigned long procedure, xdrproc_t encode, void *args,
              timeval timeout) {
  // Two results are kept apart: whether the call itself went through, and what the agent answered.
  // Only the second is turned into an error here.
  int agent_status = TAVIX_OK;
  if (!tavix::call_agent(agent, procedure, encode, args, &agent_status, timeout)) return 0;
  if (agent_status != TAVIX_OK) {
    // The agent's number becomes the library's code unchanged, so the shared error table supplies
    // its text.
    tavix::set_error(agent_status, std::string("answer of ") + agent.host);
    return 0;
  }
  tavix::trace(std::string("killed on ") + agent.host);
  return 1;
}

}  // namespace

int tavix_kill_request(const char *agent_host, unsigned long program, unsigned long version,
                       const char *manager_host, timeval request_time, timeval timeout) {
  if (!valid_names(agent_host, manager_host)) return 0;
  // The argument structure wants a writable char pointer, so it gets a copy; the copy lives until
  // send_kill has returned.
  std::string manager(manager_host);
  tavix_kill_args args{};
  args.manager_host = manager.data();
  args.started.seconds = static_cast<int>(request_time.tv_sec);
  args.started.microseconds = static_cast<int>(request_time.tv_usec);
  return send_kill({agent_host, program, version}, TAVIX_PROC_KILL_REQUEST,
                   reinterpret_cast<xdrproc_t>(xdr_tavix_kill_args), &args, timeout);
}

// Takes the same path as tavix_kill_request, but names the request by number instead of by its
// start time.
int tavix_kill_request2(const char *agent_host, unsigned long program, unsigned long version,
                        const char *manager_host, unsigned long request, timeval timeout) {
  if (!valid_names(agent_host, manager_host)) return 0;
  std::string manager(manager_host);
  tavix_kill2_args args{};
  args.manager_host = manager.data();
  args.request = static_cast<u_int>(request);
  return send_kill({agent_host, program, version}, TAVIX_PROC_KILL_REQUEST2,
                   reinterpret_cast<xdrproc_t>(xdr_tavix_kill2_args), &args, timeout);
}
