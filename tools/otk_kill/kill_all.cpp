/*
 * Kills the logged requests one by one and then judges the outcome by the log itself. For each
 * record kill_all_requests() finds the agent's host name, skips a request already in the kill
 * list, and hands the rest to kill_request(), which makes up to two attempts through try_kill().
 * The library's tavix_error links these steps: try_kill() leaves the cause of a failure there, and
 * kill_request() reads it to choose between retrying, reporting and staying silent. The kill list
 * points at the activity list's records, so the activity list must outlive it.
 */
#include "kill_all.h"

#include <arpa/inet.h>
#include <cerrno>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "common/host_names.h"
#include "kill_constants.h"
#include "kill_messages.h"
#include "output.h"
#include "signals_blocked.h"

namespace otk_kill {

namespace {

std::optional<std::string> local_host_name() {
  char name[kLocalHostNameMax];
  if (gethostname(name, sizeof name) != 0) return std::nullopt;
  return std::string(name);
}

std::string dotted(const in_addr &address) {
  char text[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &address, text, sizeof text) ? text : "";
}

enum class KillOutcome { Killed, KilledByStartTime, Failed };

// One attempt: the request by its value, or by its start time when the
// agent has no procedure for values.
KillOutcome try_kill(const std::string &agent_host, const Tavix_activity &record, const std::string &local_host,
                     timeval timeout) {
  if (tavix_kill_request2(agent_host.c_str(), record.program, record.version, local_host.c_str(), record.request,
                          timeout) == kKillSucceeded)
    return KillOutcome::Killed;
  // Only an agent lacking the procedure gets the second call. After any other failure tavix_error
  // must stay as it is, because kill_request() reads it next.
  if (tavix_error.code != TAVIX_NO_SUCH_PROCEDURE) return KillOutcome::Failed;
  const timeval started{record.start_seconds, record.start_microseconds};
  if (tavix_kill_request(agent_host.c_str(), record.program, record.version, local_host.c_str(), started,
                         timeout) == kKillSucceeded)
    return KillOutcome::KilledByStartTime;
  return KillOutcome::Failed;
}

// Kills one request, trying once more after a time-out. Only kills by value
// join `kill_list`: a kill by start time may not have reached a duplicate.
void kill_request(const std::string &agent_host, Tavix_activity *record, const std::string &local_host,
                  timeval timeout, KillList &kill_list) {
  // Two time-outs in a row run as follows: the first prints kRetrying and continues with
  // first_attempt false, the second prints kGivingUp and returns.
  for (bool first_attempt = true;; first_attempt = false) {
    const KillOutcome outcome = try_kill(agent_host, *record, local_host, timeout);
    if (outcome == KillOutcome::Killed) {
      // The result is not needed: if the append fails, killedIt() has printed its message, and a
      // later duplicate is merely tried again.
      killedIt(kill_list, record);
      return;
    }
    if (outcome == KillOutcome::KilledByStartTime) return;
    if (tavix_error.code == TAVIX_TIMED_OUT && first_attempt) {
      say_text(kRetrying);
      continue;
    }
    if (tavix_error.code == TAVIX_TIMED_OUT)
      say(kGivingUp, tavix_sperror());
    else if (tavix_error.code != TAVIX_NO_SUCH_REQUEST)
      say(kCannotKillRequest, tavix_sperror());
    return;
  }
}

// Host names of agent addresses, each looked up once per run: a log names
// the same few agents many times.
class AgentHostNames {
 public:
  const std::optional<std::string> &of(const in_addr &address) {
    auto known = names_.find(address.s_addr);
    // A failed look-up is stored too, as an empty optional, so an unknown address is not looked up
    // again. References into a std::map stay valid when later entries are added.
    if (known == names_.end()) known = names_.emplace(address.s_addr, otk::host_name_of(dotted(address))).first;
    return known->second;
  }

 private:
  std::map<in_addr_t, std::optional<std::string>> names_;
};

int append_with_signals_blocked(KillList &kill_list, Tavix_activity *record) {
  // The guard is destroyed only after the append has returned, so a signal cannot interrupt the
  // change to the list.
  SignalsBlocked blocked;
  return kill_list.append(record);
}

bool log_is_empty(const std::string &activity_log) {
  struct stat info;
  // A log that is gone counts as empty; any other stat() failure counts as not empty, so success
  // is not reported on a guess.
  if (stat(activity_log.c_str(), &info) != 0) return errno == ENOENT;
  return info.st_size == 0;
}

}  // namespace

bool alreadyKilled(const KillList &kill_list, const Tavix_activity *record) { return kill_list.holds(*record); }

bool killedIt(KillList &kill_list, Tavix_activity *record) {
  if (append_with_signals_blocked(kill_list, record)) return true;
  say(kCannotAppendKilled, tavix_sperror());
  return false;
}

bool kill_all_requests(const TavixList &activity_list, const std::string &activity_log, timeval timeout) {
  KillList kill_list;
  if (kill_list.status() != TAVIX_OK) {
    say(kCannotBuildKilledList, tavix_sperror());
    return false;
  }
  const std::optional<std::string> local_host = local_host_name();
  if (!local_host) {
    say_system_error(kSysinfo);
    return false;
  }
  AgentHostNames host_names;
  for (const TavixListNode *node = activity_list.first(); node != nullptr; node = node->next) {
    auto *record = static_cast<Tavix_activity *>(node->data);
    const std::optional<std::string> &agent_host = host_names.of(record->agent_address);
    if (!agent_host) {
      say_on_stderr(kUnknownHost, dotted(record->agent_address).c_str());
      // An unknown host does not end the run. If its record remains in the log, the final check
      // gives false.
      continue;
    }
    // Two records with request 7 and the same agent, program and version lead to one kill by
    // value, and the second is skipped here.
    if (alreadyKilled(kill_list, record)) {
      if (tavix_debug > 0) say_text(kAlreadyKilled);
      continue;
    }
    kill_request(*agent_host, record, *local_host, timeout, kill_list);
  }
  sleep(kSettleSeconds);
  // Single failures are not counted: what decides is whether the log is empty after the wait.
  return log_is_empty(activity_log);
}

}  // namespace otk_kill
