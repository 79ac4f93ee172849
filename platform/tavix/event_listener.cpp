#include "event_listener.h"

#include <rpc/pmap_clnt.h>
#include <rpc/rpc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "error_state.h"
#include "event_call.h"
#include "event_rendezvous.h"
#include "local_host.h"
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

// Messages that came before the one they follow wait for it, up to this
// many; past that, or a period on, the one missing is taken as lost.
constexpr std::size_t kEarlyMessagesMax = 256;

// Each callback is given its messages one number after the other:
// `delivered` is the last it was given, `covered` the last its re-read view
// holds after it was told it missed events, `early` those that came before
// the next one (the streams of two senders are served in no set order).
// While its rendezvous is kept, the service looks at its row every period:
// `told_seen` is what the row said the time before, `early_seen` whether
// messages waited then.
struct Callback {
  EventRegistration registration{};
  TavixCallback function = nullptr;
  long long delivered = 0;
  long long covered = 0;
  std::map<long long, Message> early;
  bool kept = false;
  long long told_seen = 0;
  bool early_seen = false;
};

struct Listener {
  RecordStreams streams;
  unsigned short port = 0;
  std::vector<Callback> callbacks;
  unsigned long next_number = 1;
  Message *delivering = nullptr;
  std::chrono::steady_clock::time_point looked;
};

Listener &listener() {
  static Listener state;
  return state;
}

// The result points into the vector and holds only until a callback is added or removed.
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

Callback *find_callback(unsigned long number) {
  for (Callback &each : listener().callbacks)
    if (each.registration.number == number) return &each;
  return nullptr;
}

// Tells the callback it missed events, so that it reads its view again.
void notify_missed(Callback &callback, Message message) {
  message.changes.clear();
  message.info.count = 0;
  message.info.flags |= TAVIX_FLAG_NO_DATA | TAVIX_FLAG_MISSED;
  deliver(callback.function, message);
}

// Gives callback `number` the messages that waited for those it has now;
// the callback may unregister itself, or register others, while it is told.
void deliver_waiting(unsigned long number) {
  for (Callback *callback = find_callback(number); callback; callback = find_callback(number)) {
    auto next = callback->early.begin();
    if (next == callback->early.end() || next->first != callback->delivered + 1) return;
    Message message = std::move(next->second);
    callback->early.erase(next);
    callback->delivered = message.number;
    deliver(callback->function, message);
  }
}

// The view it reads holds every message numbered before it reads, every
// message that came among them (one numbered past the row's count was
// numbered for an earlier row of the callback): none is delivered after it.
// Without the row's count, the latest message that came stands for it.
void deliver_missed(Callback &callback, Message message) {
  const long long told = callback.kept ? rendezvous_told(callback.registration) : kRendezvousUnknown;
  long long came = message.number;
  if (!callback.early.empty()) came = std::max(came, callback.early.rbegin()->first);
  callback.covered = std::max({callback.covered, callback.delivered, told >= 0 ? told : came});
  callback.delivered = callback.covered;
  callback.early.clear();
  notify_missed(callback, std::move(message));
}

// A message comes after those its callback has, or waits for the ones
// before it; one that repeats a number it has (its row was made anew
// elsewhere) means its picture can no longer follow the commits.
void deliver_in_order(Callback &callback, Message &message) {
  if (message.info.flags & TAVIX_FLAG_MISSED) {
    deliver_missed(callback, std::move(message));
    return;
  }
  if (message.number <= callback.covered) return;
  if (message.number <= callback.delivered || callback.early.size() >= kEarlyMessagesMax) {
    deliver_missed(callback, std::move(message));
    return;
  }
  const long long number = message.number;
  callback.early.insert_or_assign(number, std::move(message));
  deliver_waiting(callback.registration.number);
}

void restart_numbering(Callback &callback, long long told) {
  callback.delivered = callback.covered = callback.told_seen = told;
  callback.early.clear();
  callback.early_seen = false;
}

// What the service makes up for a loss it found by itself.
Message missed_message() {
  Message message;
  message.info.type = TAVIX_MSG_DB_CHANGE;
  copy_text(message.info.system, sizeof message.info.system, this_host_name().c_str());
  return message;
}

// A sender that could not reach the callback removed its row: it is put
// back and the view read again. Messages numbered a period ago that never
// came, or that others waited for as long, were lost on the way.
void look_at_row(Callback &callback) {
  const long long told = rendezvous_told(callback.registration);
  if (told == kRendezvousGone) {
    const long long again = register_rendezvous_again(callback.registration);
    if (again == kRendezvousUnknown) return;
    trace("callback " + std::to_string(callback.registration.number) + " registered again");
    restart_numbering(callback, again);
    notify_missed(callback, missed_message());
    return;
  }
  if (told == kRendezvousUnknown) return;
  const bool lost = callback.told_seen > callback.delivered || (callback.early_seen && !callback.early.empty());
  callback.told_seen = told;
  callback.early_seen = !callback.early.empty();
  if (lost) deliver_missed(callback, missed_message());
}

bool look_due() {
  Listener &state = listener();
  const auto now = std::chrono::steady_clock::now();
  if (now - state.looked < std::chrono::milliseconds(TAVIX_SERVICE_PERIOD_MS)) return false;
  state.looked = now;
  return true;
}

void look_at_rows() {
  Listener &state = listener();
  std::vector<unsigned long> kept;
  for (const Callback &each : state.callbacks)
    if (each.kept) kept.push_back(each.registration.number);
  // A callback may unregister itself while it is told.
  for (unsigned long number : kept)
    if (Callback *callback = find_callback(number); callback && callback->kept) look_at_row(*callback);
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

// A given number is tried once; TAVIX_ANY starts the search, and *program changes only when a
// candidate is taken.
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
  const Callback *callback = find_callback(number);
  return callback ? &callback->registration : nullptr;
}

void rendezvous_kept(unsigned long number, long long told) {
  Callback *callback = find_callback(number);
  if (!callback) return;
  callback->kept = true;
  restart_numbering(*callback, told);
}

void rendezvous_ended(unsigned long number) {
  if (Callback *callback = find_callback(number)) callback->kept = false;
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
  tavix::Callback added;
  added.registration = tavix::EventRegistration{number, service, *program, *version, procedure};
  added.function = callback;
  state.callbacks.push_back(std::move(added));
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

// Each change yields its element, then an end-of-row mark. With two changes, calls 1 and 3 give
// elements, 2 and 4 end a row, 5 gives the end of arguments and 6 fails; the test uses > to let
// that fifth call through.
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
  // Points into the current message without copying, so it is valid only until the callback
  // returns.
  data->value = change.element.data();
  return 1;
}

std::vector<pollfd> tavix_service_descriptors() { return listener().streams.descriptors(); }

void tavix_serve(const std::vector<pollfd> &ready) {
  tavix::RecordStreams &streams = listener().streams;
  streams.serve(ready, tavix::take_record);
  if (!tavix::look_due()) return;
  // Whatever waits on any stream is taken before a message counts as lost.
  std::vector<pollfd> waiting = streams.descriptors();
  poll(waiting.data(), waiting.size(), 0);
  streams.serve(waiting, tavix::take_record);
  tavix::look_at_rows();
}
