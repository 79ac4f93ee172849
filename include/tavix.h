// Management RPC library: requests sent to management agents over ONC RPC,
// the platform's configuration file, signal blocking, and the list and
// activity records the platform's tools share.
//
// Every call that can fail sets `tavix_error` and the text `tavix_sperror`
// returns; both keep the last failure until the next one.
#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/time.h>

// ---------------------------------------------------------------------------
// Errors

// Error codes of `tavix_error`. Codes an agent sends back in its reply are
// passed on as they stand, so a caller may meet codes outside this list.
enum TavixErrorCode : int {
  TAVIX_OK = 0,
  TAVIX_NO_MEMORY = 1,
  TAVIX_UNKNOWN_HOST = 2,
  TAVIX_NOT_REGISTERED = 3,
  TAVIX_TIMED_OUT = 4,
  TAVIX_CANNOT_REACH = 5,
  TAVIX_VERSION_MISMATCH = 6,
  TAVIX_BAD_ARGUMENT = 7,
  TAVIX_RPC_FAILURE = 8,
  TAVIX_NO_SUCH_PROCEDURE = 57,
  TAVIX_NO_SUCH_REQUEST = 62,
};

// The last failure. `code` comes first: callers read it as the record's
// first word.
struct TavixError {
  int code = TAVIX_OK;
  int rpc_status = 0;   // the ONC RPC client status behind it, when there is one
  int system_errno = 0;  // errno behind it, when there is one
};

extern TavixError tavix_error;

// Text of the last failure; owned by the library, valid until the next call.
const char *tavix_sperror();

// Debug level of the library; above 0 each call is traced on standard error.
extern int tavix_debug;

// ---------------------------------------------------------------------------
// Request kills
//
// The agent is found as ONC RPC finds a service: its host, its program
// number and its version, through the host's rpcbind. Both calls return 1
// when the agent has killed the request(s) and 0 on failure.

// Kills the requests that `manager_host` started on the agent at
// `request_time`; a time of 0, 0 stands for all of that manager's requests.
int tavix_kill_request(const char *agent_host, unsigned long program, unsigned long version,
                       const char *manager_host, timeval request_time, timeval timeout);

// Kills the one request that `manager_host` knows by `request`.
int tavix_kill_request2(const char *agent_host, unsigned long program, unsigned long version,
                        const char *manager_host, unsigned long request, timeval timeout);

// ---------------------------------------------------------------------------
// Platform services

// The platform's configuration file: "key value" lines, "#" starts a comment.
inline constexpr const char *kTavixConfigFile = "/etc/opt/QRVNtool/otk/otk.conf";

class TavixObject {
 public:
  // The value of `key` in the platform's configuration file, or none.
  static std::optional<std::string> lookup(const char *key);

  // Blocks every signal that can be blocked and returns the mask in force
  // before, for unblockSignals to restore.
  static sigset_t blockSignals();
  static void unblockSignals(const sigset_t &saved_mask);
};

// ---------------------------------------------------------------------------
// Lists

struct TavixListNode {
  TavixListNode *next = nullptr;
  void *data = nullptr;
};

// A singly linked list of data pointers, appended to at its end. The list owns
// its nodes; it owns the data only when given a function that frees them.
class TavixList {
 public:
  using FreeData = void (*)(void *data);

  // `status` is TAVIX_OK when the list was built correctly.
  explicit TavixList(FreeData free_data = nullptr);
  ~TavixList();
  TavixList(const TavixList &) = delete;
  TavixList &operator=(const TavixList &) = delete;

  int status = TAVIX_OK;

  // Non-zero when `data` was appended; 0 (and `tavix_error` set) otherwise.
  int append(void *data);

  TavixListNode *first() const { return head_ ? head_->next : nullptr; }

 private:
  TavixListNode *head_ = nullptr;  // sentinel; its next is the first node
  TavixListNode *tail_ = nullptr;
  FreeData free_data_;
};

// ---------------------------------------------------------------------------
// Activity records

// One request the platform has running on an agent, as its activity log
// holds it (the log stores each field as a 32-bit big-endian word).
struct Tavix_activity {
  uint32_t reserved0 = 0;
  int32_t start_seconds = 0;
  int32_t start_microseconds = 0;
  uint32_t request = 0;  // the value tavix_kill_request2 takes
  uint32_t reserved16 = 0;
  in_addr agent_address{};  // network order
  uint32_t program = 0;
  uint32_t version = 0;
};
