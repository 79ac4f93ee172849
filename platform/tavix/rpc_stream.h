// ONC RPC over a TCP stream to one address: connect within a time-out, ask
// the host's rpcbind for a program's port, and classify what went wrong. The
// request kills and the database events' sender both call through it.
#pragma once

#include <netinet/in.h>
#include <rpc/rpc.h>
#include <sys/time.h>

#include <memory>
#include <optional>
#include <string>

namespace tavix {

// What went wrong, in the library's error codes (tavix.h).
struct RpcFailure {
  int code = 0;
  std::string detail;
  int rpc_status = 0;
  int system_errno = 0;
};

struct ClientDestroyer {
  void operator()(CLIENT *client) const { clnt_destroy(client); }
};
using ClientHandle = std::unique_ptr<CLIENT, ClientDestroyer>;

// A client of `program`, `version` on `host`, found through the host's rpcbind.
ClientHandle registered_client(const char *host, unsigned long program, unsigned long version, timeval timeout,
                               RpcFailure &failure);

int code_of_call_failure(clnt_stat status);

// xdr_void as the calls take it; its declaration has no arguments.
inline xdrproc_t xdr_nothing() { return reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void)); }

// A library text without its trailing new line and blanks.
std::string trimmed(const char *text);

}  // namespace tavix
