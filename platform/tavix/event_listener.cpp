#include "event_listener.h"

#include <rpc/pmap_clnt.h>
#include <rpc/rpc.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "error_state.h"
#include "local_host.h"
#include "otkdb_changes.h"
#include "record_streams.h"
#include "rpc_stream.h"
#include "tavix.h"
#include "tavix_rpc.h"

namespace tavix {

namespace {

// Transient program numbers are tried from a place that depends on the
// process, so that listeners of several processes seldom meet.
constexpr unsigned long kTransientFirst = 0x40000000;
constexpr unsigned long kTransientSlots = 0x100000;
constexpr unsigned long kSlotWidth = 16;
constexpr int kProgramTries = 64;
constexpr unsigned long kDefaultVersion = 1;
constexpr unsigned kRpcVersion = 2;
constexpr std::size_t kReplyBytes = 512;
// Attributes of one change: what happened, then the end of its row.
constexpr std::size_t kAttributesPerChange = 2;

// Each callback's messages keep the commit order of their changes:
// `delivered` is the last change it was given, `covered` the last change
// its re-read view holds after it was told it missed events.
struct Callback {
  EventRegistration registration;
  TavixCallback function;
  long long delivered = 0;
  long long covered = 0;
};

struct Change {
  std::string kind;
  std::string element;
};

// The message being delivered, copied out of the transport's buffers.
struct Message {
  Tavix_msginfo info;
  std::vector<Change> changes;
  long long last_sequence = 0;
  std::size_t next_attribute = 0;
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

void copy_text(char *target, std::size_t size, const char *text) {
  std::strncpy(target, text ? text : "", size - 1);
  target[size - 1] = '\0';
}

bool caller_is_this_host(const StreamPeer &peer) {
  return peer.address.sin_family == AF_INET && is_local_address(peer.address.sin_addr);
}

Message copy_of(const tavix_event_message &sent) {
  Message message;
  message.info.type = sent.type;
  message.info.flags = sent.flags;
  copy_text(message.info.system, sizeof message.info.system, sent.system);
  copy_text(message.info.group, sizeof message.info.group, sent.group);
  copy_text(message.info.key, sizeof message.info.key, sent.key);
  message.info.time = timeval{sent.sent.seconds, sent.sent.microseconds};
  for (u_int i = 0; i < sent.changes.changes_len; ++i) {
    const tavix_db_change &change = sent.changes.changes_val[i];
    if (i == 0) message.info.first_sequence = change.sequence;
    message.last_sequence = change.sequence;
    message.changes.push_back(Change{change.kind ? change.kind : "", change.element ? change.element : ""});
  }
  message.info.count = static_cast<unsigned>(message.changes.size() * kAttributesPerChange);
  if (message.changes.empty()) message.info.flags |= TAVIX_FLAG_NO_DATA;
  return message;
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

void send_reply(const StreamPeer &peer, rpc_msg &answer) {
  char bytes[kReplyBytes];
  XDR encoder;
  xdrmem_create(&encoder, bytes, sizeof bytes, XDR_ENCODE);
  if (xdr_replymsg(&encoder, &answer)) send_record(peer.fd, std::string(bytes, xdr_getpos(&encoder)));
  xdr_destroy(&encoder);
}

rpc_msg reply_to(const rpc_msg &call, reply_stat status) {
  rpc_msg reply{};
  reply.rm_xid = call.rm_xid;
  reply.rm_direction = REPLY;
  reply.rm_reply.rp_stat = status;
  return reply;
}

void answer(const StreamPeer &peer, const rpc_msg &call, accept_stat status) {
  rpc_msg reply = reply_to(call, MSG_ACCEPTED);
  reply.acpted_rply.ar_verf = _null_auth;
  reply.acpted_rply.ar_stat = status;
  reply.acpted_rply.ar_results.where = nullptr;
  reply.acpted_rply.ar_results.proc = xdr_nothing();
  send_reply(peer, reply);
}

void refuse(const StreamPeer &peer, const rpc_msg &call, auth_stat why) {
  rpc_msg reply = reply_to(call, MSG_DENIED);
  reply.rjcted_rply.rj_stat = AUTH_ERROR;
  reply.rjcted_rply.rj_why = why;
  send_reply(peer, reply);
}

// Events are one-way: an event taken gets no answer (the sender does not
// wait for one); a refused call gets its error.
void dispatch(XDR &decoder, const rpc_msg &call, const StreamPeer &peer) {
  const call_body &body = call.rm_call;
  if (body.cb_proc == NULLPROC) {
    answer(peer, call, SUCCESS);
    return;
  }
  Callback *callback = find_callback(body.cb_prog, body.cb_vers);
  if (!callback) {
    answer(peer, call, PROG_UNAVAIL);
    return;
  }
  if (body.cb_proc != callback->registration.procedure) {
    answer(peer, call, PROC_UNAVAIL);
    return;
  }
  if (!caller_is_this_host(peer)) {
    trace("refused an event from another host");
    refuse(peer, call, AUTH_TOOWEAK);
    return;
  }
  tavix_event_message sent{};
  const bool decoded = xdr_tavix_event_message(&decoder, &sent);
  Message message = copy_of(sent);
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_tavix_event_message), reinterpret_cast<char *>(&sent));
  if (!decoded) {
    answer(peer, call, GARBAGE_ARGS);
    return;
  }
  deliver_in_order(*callback, message);
}

// One record from a stream: a call, or nothing this listener answers.
void take_record(std::string &record, const StreamPeer &peer) {
  XDR decoder;
  xdrmem_create(&decoder, record.data(), static_cast<u_int>(record.size()), XDR_DECODE);
  char credentials[2 * MAX_AUTH_BYTES];
  rpc_msg call{};
  call.rm_call.cb_cred.oa_base = credentials;
  call.rm_call.cb_verf.oa_base = credentials + MAX_AUTH_BYTES;
  if (xdr_callmsg(&decoder, &call) && call.rm_direction == CALL && call.rm_call.cb_rpcvers == kRpcVersion)
    dispatch(decoder, call, peer);
  xdr_destroy(&decoder);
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
