/*
 * Resolves the agent's name to an RPC program number, passes it with the request's time and hosts
 * to the library's kill call, and turns the outcome into an exit status.
 */
#include "single_kill.h"

#include <netdb.h>
#include <tavix.h>

#include "kill_messages.h"
#include "output.h"

namespace otk_kill {

int exit_status_of(int error_code) {
  // The system keeps only the low eight bits of an exit status, so 256 would read as 0; zero,
  // negative and too large codes therefore become the highest status.
  if (error_code < 1 || error_code > kHighestExitStatus) return kHighestExitStatus;
  return error_code;
}

int kill_single(const KillOptions &options) {
  const rpcent *service = getrpcbyname(options.agent_name.c_str());
  if (service == nullptr) {
    say(kUnknownAgent, options.agent_name.c_str());
    return kExitFailure;
  }
  if (tavix_debug > 0)
    say(kKillingRequest, static_cast<int>(options.seconds), static_cast<int>(options.microseconds));
  const timeval request_time{options.seconds, options.microseconds};
  const timeval timeout{options.timeout_seconds, 0};
  if (!tavix_kill_request(options.agent_host.c_str(), static_cast<unsigned long>(service->r_number),
                          options.version, options.manager_host.c_str(), request_time, timeout)) {
    say(kCannotKillRequests, tavix_sperror());
    return exit_status_of(tavix_error.code);
  }
  say_text(kKilledRequests);
  return kExitSuccess;
}

}  // namespace otk_kill
