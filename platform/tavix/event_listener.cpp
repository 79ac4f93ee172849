#include "event_listener.h"

#include <rpc/pmap_clnt.h>
#include <rpc/rpc.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "error_state.h"
#include "event_call.h"
#include "local_host.h"
#include "otkdb_changes.h"
#include "record_streams.h"
#include "tavix.h"

namespace tavix {

namespace {

// Transient program numbers are tried from a place that depends on the
// process, so that listeners of several processes seldom meet.
constexpr unsigned long kTransientFirst = 0x40000000;
constexpr unsigned long kTransientSlots = 0x100000;
constexpr unsigned long kSlotWidth = 16;
constexpr int kProgramTries = 64;
constexpr unsigned long kDefaultVersion = 1;

// Each callback's messages keep the commit order of their changes:
// `delivered` is the last change it was given, `covered` the last change
// its re-read view holds after it was told it missed events.
struct Callback {
  EventRegistration registration;
  TavixCallback function;
  long long delivered = 0;
  long long covered = 0;
};

struct Listener {
  RecordStreams streams;
  unsigned short port = 0;
  std::vector<Callback> callbacks;
  unsigned long next_number = 1;
  Message *delivering = nullptr;
};

Listener &listener() {
  static Listener state;
  return state;
}

Callback *find_callback(unsigned long program, unsigned long version) {
  for (Callback &each : listener().callbacks)
    if (each.registration.program == program && each.registration.version == version) return &each;
  return nullptr;
}

bool caller_is_this_host(const StreamPeer &peer) {
  return peer.address.sin_family == AF_INET && is_local_address(peer.address.sin_addr);
}

void deliver(TavixCallback function, Message &message) {
  Listener &state = listener();
  state.delivering = &message;
  Tavix_msginfo &info = message.info;
  function(info.type, info.system, info.group, info.key, info.count, info.time, info.flags);
  state.delivering = nullptr;
}

// Tells the callback it missed events, so that it reads its view again;
// the changes that view holds are not delivered after it.
void deliver_missed(Callback &callback, Message message) {
  const long long now = otkdb_last_change();
  callback.covered = std::max({callback.covered, callback.delivered, message.last_sequence, now});
  callback.delivered = callback.covered;
  message.changes.clear();
  message.info.count = 0;
  message.info.flags |= TAVIX_FLAG_NO_DATA | TAVIX_FLAG_MISSED;
  deliver(callback.function, message);
}

// A message sent after one the callback already has (the sender gave its
// stream up, or two processes' streams were served interleaved) means the
// callback's picture can no longer follow the commits: it missed events.
void deliver_in_order(Callback &callback, Message &message) {
  if (message.info.flags & TAVIX_FLAG_MISSED) {
    deliver_missed(callback, std::move(message));
    return;
  }
  if (message.changes.empty()) {
    deliver(callback.function, message);
    return;
  }
  if (message.last_sequence <= callback.covered) return;
  if (message.info.first_sequence <= callback.delivered) {
    deliver_missed(callback, std::move(message));
    return;
  }
  callback.delivered = message.last_sequence;
  deliver(callback.function, message);
}

const EventRegistration *registration_serving(unsigned long program, unsigned long version) {
  const Callback *callback = find_callback(program, version);
  return callback ? &callback->registration : nullptr;
}

// One record from a stream: a call, or nothing this listener answers.
void take_record(std::string &record, const StreamPeer &peer) {
  EventCall call = read_event_call(record, registration_serving, caller_is_this_host(peer));
  if (call.outcome == CallOutcome::kRefused) trace("refused an event from another host");
  const std::string reply = reply_record(call);
  if (!reply.empty()) send_record(peer.fd, reply);
  if (call.outcome == CallOutcome::kEvent) deliver_in_order(*find_callback(call.program, call.version), call.message);
}

// The stream transport on the loopback address, made with the first callback.
bool open_transport() {
  Listener &state = listener();
  if (state.streams.is_open()) return true;
  state.port = state.streams.open();
  if (state.port == 0) {
    set_error(TAVIX_CANNOT_REACH, std::string("event socket: ") + std::strerror(errno), 0, errno);
    return false;
  }
  return true;
}

void close_transport_when_unused() {
  Listener &state = listener();
  if (state.callbacks.empty()) state.streams.close_all();
}

// rpcbind refuses a number that another process holds.
bool register_program(unsigned long program, unsigned long version) {
  return pmap_set(program, version, IPPROTO_TCP, listener().port);
}

unsigned long first_transient_program() {
  return kTransientFirst + (static_cast<unsigned long>(getpid()) % kTransientSlots) * kSlotWidth;
}

bool choose_program(unsigned long *program, unsigned long version) {
  if (*program != TAVIX_ANY) return register_program(*program, version);
  unsigned long candidate = first_transient_program();
  for (int i = 0; i < kProgramTries; ++i, ++candidate) {
    if (find_callback(candidate, version)) continue;
    if (!register_program(candidate, version)) continue;
    *program = candidate;
    return true;
  }
  return false;
}

}  // namespace

const EventRegistration *find_event_registration(unsigned long number) {
  for (const Callback &each : listener().callbacks)
    if (each.registration.number == number) return &each.registration;
  return nullptr;
}

}  // namespace tavix

using tavix::listener;
using tavix::set_error;

unsigned long tavix_register_callback(TavixCallback callback, unsigned long *program, unsigned long *version,
                                      int service, unsigned long procedure) {
  if (!callback || !program || !version || service != TAVIX_SERVICE_EVENTS || procedure == NULLPROC) {
    set_error(TAVIX_BAD_ARGUMENT, "callback registration");
    return 0;
  }
  if (!tavix::open_transport()) return 0;
  if (*version == TAVIX_ANY) *version = tavix::kDefaultVersion;
  if (!tavix::choose_program(program, *version)) {
    set_error(TAVIX_NOT_REGISTERED, "rpcbind took no program for the callback");
    tavix::close_transport_when_unused();
    return 0;
  }
  tavix::Listener &state = listener();
  unsigned long number = state.next_number++;
  state.callbacks.push_back(tavix::Callback{{number, service, *program, *version, procedure}, callback});
  tavix::trace("callback " + std::to_string(number) + " is program " + std::to_string(*program));
  return number;
}

int tavix_unregister_callback(unsigned long number, int service) {
  tavix::Listener &state = listener();
  auto found = std::find_if(state.callbacks.begin(), state.callbacks.end(), [&](const tavix::Callback &each) {
    return each.registration.number == number && each.registration.service == service;
  });
  if (found == state.callbacks.end()) {
    set_error(TAVIX_BAD_ARGUMENT, "no callback " + std::to_string(number));
    return 0;
  }
  pmap_unset(found->registration.program, found->registration.version);
  state.callbacks.erase(found);
  tavix::close_transport_when_unused();
  return 1;
}

int tavix_fetch_msginfo(Tavix_msginfo *info) {
  tavix::Message *message = listener().delivering;
  if (!message || !info) {
    set_error(TAVIX_NO_MESSAGE, "");
    return 0;
  }
  *info = message->info;
  return 1;
}

int tavix_fetch_data(Tavix_data *data) {
  tavix::Message *message = listener().delivering;
  const std::size_t attributes = message ? message->changes.size() * tavix::kAttributesPerChange : 0;
  if (!message || !data || message->next_attribute > attributes) {
    set_error(TAVIX_NO_MESSAGE, "");
    return 0;
  }
  std::size_t index = message->next_attribute++;
  *data = Tavix_data{};
  if (index == attributes) {
    tavix::copy_text(data->name, sizeof data->name, TAVIX_END_OF_ARGS);
    return 1;
  }
  if (index % tavix::kAttributesPerChange == 1) {
    tavix::copy_text(data->name, sizeof data->name, TAVIX_END_OF_ROW);
    return 1;
  }
  tavix::Change &change = message->changes[index / tavix::kAttributesPerChange];
  tavix::copy_text(data->name, sizeof data->name, change.kind.c_str());
  data->type = TAVIX_TYPE_STRING;
  data->length = static_cast<unsigned>(change.element.size());
  data->value = change.element.data();
  return 1;
}

std::vector<pollfd> tavix_service_descriptors() { return listener().streams.descriptors(); }

void tavix_serve(const std::vector<pollfd> &ready) { listener().streams.serve(ready, tavix::take_record); }
