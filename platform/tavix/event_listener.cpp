/*
 * Receives change events as one-way RPC calls over loopback TCP and hands each to the callback
 * registered for its program and version. Registering opens the shared transport, claims a program
 * number with rpcbind and adds a table entry; after that, passing ready descriptors to tavix_serve
 * makes the RPC library run dispatch. Dispatch copies the message and makes it current while the
 * callback runs, and the fetch functions read only that message. All this state sits in one
 * Listener with no lock, so the calls belong on one thread.
 */
#include "event_listener.h"

#include <arpa/inet.h>
#include <rpc/pmap_clnt.h>
#include <rpc/rpc.h>
#include <rpc/rpc_com.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "error_state.h"
#include "local_host.h"
#include "rpc_stream.h"
#include "tavix.h"
#include "tavix_rpc.h"

namespace tavix {

namespace {

// Transient program numbers are tried from a place that depends on the
// process, so that listeners of several processes seldom meet.
constexpr unsigned long kTransientFirst = 0x40000000;
// A search starts at kTransientFirst + (pid mod 1048576) * 16, so process 1000 starts 16000 above
// the first number. Processes with neighbouring ids start 16 numbers apart, and 64 tries cover a
// process's own slot and the three after it.
constexpr unsigned long kTransientSlots = 0x100000;
constexpr unsigned long kSlotWidth = 16;
constexpr int kProgramTries = 64;
constexpr unsigned long kDefaultVersion = 1;
// Records larger than this are refused; it also makes every connection
// non-blocking, so that a sender that stalls mid-record holds nothing up.
constexpr int kMaxRecordBytes = 256 * 1024;
// Attributes of one change: what happened, then the end of its row.
constexpr std::size_t kAttributesPerChange = 2;

struct Callback {
  EventRegistration registration;
  TavixCallback function;
};

struct Change {
  std::string kind;
  std::string element;
};

// The message being delivered, copied out of the transport's buffers.
struct Message {
  Tavix_msginfo info;
  std::vector<Change> changes;
  std::size_t next_attribute = 0;
};

// The port is kept in host byte order, as pmap_set expects. Numbers start at 1 because
// registration returns 0 for failure. delivering points at a local of dispatch and is null outside
// a callback.
struct Listener {
  SVCXPRT *transport = nullptr;
  unsigned short port = 0;
  std::vector<Callback> callbacks;
  unsigned long next_number = 1;
  Message *delivering = nullptr;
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

// strncpy writes no terminator when the text fills its limit, so the last byte is set by hand;
// longer text is cut to size - 1 bytes.
void copy_text(char *target, std::size_t size, const char *text) {
  std::strncpy(target, text ? text : "", size - 1);
  target[size - 1] = '\0';
}

bool caller_is_this_host(SVCXPRT *transport) {
  const netbuf *caller = svc_getrpccaller(transport);
  // The length is checked before the cast, so an address too short for IPv4 counts as foreign.
  if (!caller || !caller->buf || caller->len < sizeof(sockaddr_in)) return false;
  const auto *address = static_cast<const sockaddr_in *>(caller->buf);
  return address->sin_family == AF_INET && is_local_address(address->sin_addr);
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
    message.changes.push_back(Change{change.kind ? change.kind : "", change.element ? change.element : ""});
  }
  // The count is in attributes, as tavix_fetch_data hands them out: three changes give 6. The
  // end-of-arguments mark is not counted.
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

// Events are one-way: an event taken gets no answer (the sender does not
// wait for one); a refused call gets its error.
void dispatch(svc_req *request, SVCXPRT *transport) {
  // The null procedure is the customary RPC ping, so it is answered before any look-up, origin
  // check or decoding.
  if (request->rq_proc == NULLPROC) {
    svc_sendreply(transport, xdr_nothing(), nullptr);
    return;
  }
  Callback *callback = find_callback(request->rq_prog, request->rq_vers);
  if (!callback) {
    svcerr_noprog(transport);
    return;
  }
  if (request->rq_proc != callback->registration.procedure) {
    svcerr_noproc(transport);
    return;
  }
  if (!caller_is_this_host(transport)) {
    trace("refused an event from another host");
    svcerr_auth(transport, AUTH_TOOWEAK);
    return;
  }
  // Must start zeroed: XDR decoding allocates where it finds a null pointer and would write
  // through any other value.
  tavix_event_message sent{};
  if (!svc_getargs(transport, reinterpret_cast<xdrproc_t>(xdr_tavix_event_message), reinterpret_cast<caddr_t>(&sent))) {
    svcerr_decode(transport);
    return;
  }
  // The copy comes first because svc_freeargs releases the decoded strings, while the callback
  // still needs them.
  Message message = copy_of(sent);
  svc_freeargs(transport, reinterpret_cast<xdrproc_t>(xdr_tavix_event_message), reinterpret_cast<caddr_t>(&sent));
  deliver(callback->function, message);
}

// The stream transport on the loopback address, made with the first callback.
bool open_transport() {
  Listener &state = listener();
  if (state.transport) return true;
  // Set before svc_vc_create, since the transport takes over the limit when it is made.
  int max_record = kMaxRecordBytes;
  rpc_control(RPC_SVC_CONNMAXREC_SET, &max_record);
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port stays 0, so the kernel picks a free one and getsockname reads it back for rpcbind.
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || listen(fd, SOMAXCONN) != 0) {
    set_error(TAVIX_CANNOT_REACH, std::string("event socket: ") + std::strerror(errno), 0, errno);
    if (fd >= 0) close(fd);
    return false;
  }
  // On success the transport owns the descriptor and svc_destroy closes it; only a failure leaves
  // it to be closed here.
  state.transport = svc_vc_create(fd, 0, 0);
  if (!state.transport) {
    close(fd);
    set_error(TAVIX_RPC_FAILURE, "event transport");
    return false;
  }
  state.port = ntohs(address.sin_port);
  return true;
}

void close_transport_when_unused() {
  Listener &state = listener();
  if (!state.callbacks.empty() || !state.transport) return;
  svc_destroy(state.transport);
  state.transport = nullptr;
}

// Registers the program with rpcbind first: rpcbind refuses a number that
// another process holds, and this process's table is then left untouched.
bool register_program(unsigned long program, unsigned long version) {
  Listener &state = listener();
  if (!pmap_set(program, version, IPPROTO_TCP, state.port)) return false;
  // Protocol 0 keeps svc_register from contacting rpcbind again; if it fails, the mapping just
  // made is withdrawn.
  if (svc_register(state.transport, program, version, dispatch, 0)) return true;
  pmap_unset(program, version);
  return false;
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
  // The transport must exist before a program is chosen, because rpcbind is told its port.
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
  // Also withdraws the rpcbind mapping, and must run before erase, which ends the life of the
  // entry it reads.
  svc_unregister(found->registration.program, found->registration.version);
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

// Returns a snapshot; connections come and go, so fetch it anew before each wait.
fd_set tavix_service_descriptors() { return svc_fdset; }

void tavix_serve(const fd_set &ready) {
  fd_set readable = ready;
  svc_getreqset(&readable);
}
