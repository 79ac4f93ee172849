#include "event_call.h"

#include <cstring>

#include "rpc_stream.h"
#include "tavix_rpc.h"

namespace tavix {

namespace {

constexpr unsigned kRpcVersion = 2;
constexpr std::size_t kReplyBytes = 512;

Message copy_of(const tavix_event_message &sent) {
  Message message;
  message.info.type = sent.type;
  message.info.flags = sent.flags;
  copy_text(message.info.system, sizeof message.info.system, sent.system);
  copy_text(message.info.group, sizeof message.info.group, sent.group);
  copy_text(message.info.key, sizeof message.info.key, sent.key);
  message.info.time = timeval{sent.sent.seconds, sent.sent.microseconds};
  message.number = sent.number;
  for (u_int i = 0; i < sent.changes.changes_len; ++i) {
    const tavix_db_change &change = sent.changes.changes_val[i];
    if (i == 0) message.info.first_sequence = change.sequence;
    message.changes.push_back(Change{change.kind ? change.kind : "", change.element ? change.element : ""});
  }
  message.info.count = static_cast<unsigned>(message.changes.size() * kAttributesPerChange);
  if (message.changes.empty()) message.info.flags |= TAVIX_FLAG_NO_DATA;
  return message;
}

// The event's arguments, where the decoder stands after the call header.
// What a failed decoding left is not read: a count of changes beyond the
// bound stays set with no changes behind it.
void read_arguments(XDR &decoder, EventCall &call) {
  tavix_event_message sent{};
  const bool decoded = xdr_tavix_event_message(&decoder, &sent);
  if (decoded) {
    call.message = copy_of(sent);
    call.outcome = CallOutcome::kEvent;
  } else {
    call.answer = GARBAGE_ARGS;
  }
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_tavix_event_message), reinterpret_cast<char *>(&sent));
}

// The checks in the order a caller meets them: the null procedure is
// answered for anyone, the event procedure taken from this host only.
void check_call(XDR &decoder, const call_body &body, const RegistrationLookup &registration, bool from_this_host,
                EventCall &call) {
  call.outcome = CallOutcome::kAnswered;
  if (body.cb_proc == NULLPROC) {
    call.answer = SUCCESS;
    return;
  }
  const EventRegistration *serving = registration(body.cb_prog, body.cb_vers);
  if (!serving) {
    call.answer = PROG_UNAVAIL;
    return;
  }
  if (body.cb_proc != serving->procedure) {
    call.answer = PROC_UNAVAIL;
    return;
  }
  if (!from_this_host) {
    call.outcome = CallOutcome::kRefused;
    return;
  }
  read_arguments(decoder, call);
}

rpc_msg reply_header(const EventCall &call, reply_stat status) {
  rpc_msg reply{};
  reply.rm_xid = call.xid;
  reply.rm_direction = REPLY;
  reply.rm_reply.rp_stat = status;
  return reply;
}

rpc_msg reply_of(const EventCall &call) {
  if (call.outcome == CallOutcome::kRefused) {
    rpc_msg reply = reply_header(call, MSG_DENIED);
    reply.rjcted_rply.rj_stat = AUTH_ERROR;
    reply.rjcted_rply.rj_why = AUTH_TOOWEAK;
    return reply;
  }
  rpc_msg reply = reply_header(call, MSG_ACCEPTED);
  reply.acpted_rply.ar_verf = _null_auth;
  reply.acpted_rply.ar_stat = call.answer;
  reply.acpted_rply.ar_results.where = nullptr;
  reply.acpted_rply.ar_results.proc = xdr_nothing();
  return reply;
}

}  // namespace

EventCall read_event_call(std::string &record, const RegistrationLookup &registration, bool from_this_host) {
  EventCall call;
  XDR decoder;
  xdrmem_create(&decoder, record.data(), static_cast<u_int>(record.size()), XDR_DECODE);
  char credentials[2 * MAX_AUTH_BYTES];
  rpc_msg header{};
  header.rm_call.cb_cred.oa_base = credentials;
  header.rm_call.cb_verf.oa_base = credentials + MAX_AUTH_BYTES;
  if (xdr_callmsg(&decoder, &header) && header.rm_direction == CALL && header.rm_call.cb_rpcvers == kRpcVersion) {
    call.xid = header.rm_xid;
    call.program = header.rm_call.cb_prog;
    call.version = header.rm_call.cb_vers;
    check_call(decoder, header.rm_call, registration, from_this_host, call);
  }
  xdr_destroy(&decoder);
  return call;
}

std::string reply_record(const EventCall &call) {
  if (call.outcome != CallOutcome::kAnswered && call.outcome != CallOutcome::kRefused) return {};
  rpc_msg reply = reply_of(call);
  char bytes[kReplyBytes];
  XDR encoder;
  xdrmem_create(&encoder, bytes, sizeof bytes, XDR_ENCODE);
  std::string record;
  if (xdr_replymsg(&encoder, &reply)) record.assign(bytes, xdr_getpos(&encoder));
  xdr_destroy(&encoder);
  return record;
}

void copy_text(char *target, std::size_t size, const char *text) {
  std::strncpy(target, text ? text : "", size - 1);
  target[size - 1] = '\0';
}

}  // namespace tavix
