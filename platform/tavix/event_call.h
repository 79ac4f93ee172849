// A call a peer sent to a listener, read from its record: the RPC header with
// its credentials, the program, procedure and caller checks, then the
// event's arguments; and the reply record the call gets. Only bytes are
// handled here, so that any input can be tried on it.
#pragma once

#include <rpc/rpc.h>
#include <tavix.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "event_listener.h"

namespace tavix {

struct Change {
  std::string kind;
  std::string element;
};

// Attributes of one change: what happened, then the end of its row.
inline constexpr std::size_t kAttributesPerChange = 2;

// The message being delivered, copied out of the transport's buffers.
struct Message {
  Tavix_msginfo info;
  std::vector<Change> changes;
  long long number = 0;  // among the messages sent to this listener
  std::size_t next_attribute = 0;
};

enum class CallOutcome {
  kIgnored,   // not a call of this RPC version: nothing to answer
  kAnswered,  // answered with `answer`; nothing to deliver
  kRefused,   // an event from another host: denied
  kEvent,     // an event to deliver; events are one-way and get no answer
};

struct EventCall {
  CallOutcome outcome = CallOutcome::kIgnored;
  std::uint32_t xid = 0;
  unsigned long program = 0;
  unsigned long version = 0;
  accept_stat answer = SUCCESS;
  Message message;
};

// The registration serving `program`, `version`, or null.
using RegistrationLookup = std::function<const EventRegistration *(unsigned long program, unsigned long version)>;

EventCall read_event_call(std::string &record, const RegistrationLookup &registration, bool from_this_host);

// The reply record `call` gets; empty when it gets none.
std::string reply_record(const EventCall &call);

// Copies `text` (null: empty) into a field of `size` bytes, cut to fit.
void copy_text(char *target, std::size_t size, const char *text);

}  // namespace tavix
