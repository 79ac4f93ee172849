// One ONC RPC call to a management agent over TCP (a stream sends each call
// once: a kill is never repeated by a transport retry), with the handle kept
// for the next call to the same agent.
#pragma once

#include <rpc/rpc.h>
#include <sys/time.h>

namespace tavix {

struct AgentAddress {
  const char *host;
  unsigned long program;
  unsigned long version;
};

// Calls `procedure` with `args` encoded by `encode` and decodes the agent's
// status word. False, with tavix_error set, when no reply came back.
bool call_agent(const AgentAddress &agent, unsigned long procedure, xdrproc_t encode, void *args,
                int *agent_status, timeval timeout);

}  // namespace tavix
