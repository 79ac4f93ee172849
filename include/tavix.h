// Management RPC library: requests sent to management agents over ONC RPC,
// database events, the platform's configuration file, signal blocking, and
// the list and activity records the platform's tools share.
//
// Every call that can fail sets `tavix_error` and the text `tavix_sperror`
// returns; both keep the last failure until the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/time.h>
#include <vector>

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
  // Database events only; set apart from the codes agents answer with.
  TAVIX_NOT_THIS_HOST = 120,
  TAVIX_NO_MESSAGE = 121,
  TAVIX_DATABASE_FAILURE = 122,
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

// ---------------------------------------------------------------------------
// Database events
//
// A listener registers a callback, which gets a program of its own on this
// host's rpcbind, and then a rendezvous with the database: from then on the
// process that commits a change to the management database sends the
// listener an event message naming each element created, changed or
// deleted. Messages are taken from this host only, and reach each callback
// in commit order. The callback runs inside tavix_serve, which the program
// calls from its main loop whenever one of tavix_service_descriptors() is
// readable, and at least every TAVIX_SERVICE_PERIOD_MS; inside the callback
// the message is read with tavix_fetch_msginfo and tavix_fetch_data. When
// the events could not follow the commits (a message lost on the way, the
// listener stopped reading for long, or a sender that could not reach it
// removed its rendezvous, which the service then makes again), the callback
// gets a message flagged TAVIX_FLAG_MISSED instead and reads what it shows
// again; the changes it could have missed are not delivered after that.

// What a callback is registered for, and the event source a rendezvous names.
inline constexpr int TAVIX_SERVICE_EVENTS = 10;
inline constexpr unsigned long TAVIX_DB_EVENT_PROGRAM = 100110;
inline constexpr unsigned long TAVIX_DB_EVENT_VERSION = 1;
// A program or version of -1 (all bits set) asks the library to choose one.
inline constexpr unsigned long TAVIX_ANY = ~0UL;

// Message type of a database change, the flag of a message that carries
// nothing to fetch, and the flag of a message that stands for missed events.
inline constexpr unsigned TAVIX_MSG_DB_CHANGE = 12;
inline constexpr unsigned TAVIX_FLAG_NO_DATA = 0x200;
inline constexpr unsigned TAVIX_FLAG_MISSED = 0x400;

// Attribute types; an attribute's name says what it is.
inline constexpr unsigned TAVIX_TYPE_NONE = 0;
inline constexpr unsigned TAVIX_TYPE_STRING = 9;
inline constexpr const char *TAVIX_END_OF_ROW = "tavix_endofrow";
inline constexpr const char *TAVIX_END_OF_ARGS = "tavix_endofargs";

inline constexpr std::size_t TAVIX_NAME_SIZE = 128;
inline constexpr std::size_t TAVIX_TEXT_SIZE = 256;

using TavixCallback = void (*)(unsigned type, char *system, char *group, char *key, unsigned count, timeval time,
                               unsigned flags);

// One attribute of the message being delivered. A change is one string
// attribute named after what happened ("created", "changed", "deleted")
// whose value is the element's name, then "tavix_endofrow"; after the last
// change comes "tavix_endofargs". The value belongs to the library and stays
// valid until the callback returns.
struct Tavix_data {
  char name[TAVIX_NAME_SIZE] = {};
  unsigned type = TAVIX_TYPE_NONE;
  unsigned length = 0;
  void *value = nullptr;
};

// The header of the message being delivered.
struct Tavix_msginfo {
  unsigned type = 0;
  unsigned flags = 0;
  char system[TAVIX_TEXT_SIZE] = {};
  char group[TAVIX_TEXT_SIZE] = {};
  char key[TAVIX_TEXT_SIZE] = {};
  unsigned count = 0;  // attributes before "tavix_endofargs"
  timeval time{};      // when it was sent
  long long first_sequence = 0;  // of its first change in the record of changes
};

// Registers `callback` as the procedure `procedure` of a program of its own,
// served on the loopback address. *program and *version give the program (or
// TAVIX_ANY: a transient one is chosen) and receive what was registered.
// Returns the callback's number, 0 on failure.
unsigned long tavix_register_callback(TavixCallback callback, unsigned long *program, unsigned long *version,
                                      int service, unsigned long procedure);
// Non-zero when the callback was known and is gone.
int tavix_unregister_callback(unsigned long number, int service);

// Asks `server_host`'s event source `program`, `version` to send its events
// to callback `number` on `client_host`. Both hosts must be this host; the
// rendezvous is kept in the management database (opened when it is not).
// Non-zero on success.
int tavix_register_rendez(const char *server_host, const char *client_host, unsigned long number, int service,
                          unsigned long program, unsigned long version, const timeval *timeout);
int tavix_unregister_rendez(const char *server_host, const char *client_host, unsigned long number, int service,
                            unsigned long program, unsigned long version, const timeval *timeout);

// Non-zero inside a callback, with the message's header.
int tavix_fetch_msginfo(Tavix_msginfo *info);
// Non-zero with the next attribute; 0 once "tavix_endofargs" was fetched, or
// outside a callback.
int tavix_fetch_data(Tavix_data *data);

// The descriptors the library serves, each watched for input, and the
// service of those whose revents say so; the service also closes the
// connections that were quiet too long.
inline constexpr int TAVIX_SERVICE_PERIOD_MS = 1000;
std::vector<pollfd> tavix_service_descriptors();
void tavix_serve(const std::vector<pollfd> &ready);
