// Calls a listener reads from its peers' records, written by hand from the
// RPC call format and the event's XDR, and the replies they get: well-formed
// calls, calls the listener does not serve, and malformed ones (among them
// inputs the fuzz target found).
#include "event_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tavix_rpc.h"

namespace {

using tavix::CallOutcome;

const tavix::EventRegistration kServed{1, 0, 0x40000000, 1, 23};

const tavix::EventRegistration *served(unsigned long program, unsigned long version) {
  return program == kServed.program && version == kServed.version ? &kServed : nullptr;
}

// Big-endian XDR units, as a peer writes them.
struct Units {
  std::string bytes;
  Units &u(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    return *this;
  }
  Units &hyper(std::int64_t value) { return u(static_cast<std::uint64_t>(value) >> 32).u(static_cast<std::uint32_t>(value)); }
  Units &opaque(const std::string &data) {
    u(static_cast<std::uint32_t>(data.size()));
    bytes += data;
    bytes.append((4 - data.size() % 4) % 4, '\0');
    return *this;
  }
  Units &add(const Units &more) {
    bytes += more.bytes;
    return *this;
  }
};

constexpr std::uint32_t kXid = 0x01020304;
constexpr std::uint32_t kCall = 0, kReply = 1;
constexpr std::uint32_t kAuthNone = 0, kAuthSys = 1;

Units no_credentials() { return Units().u(kAuthNone).u(0); }

Units system_credentials() {
  Units body = Units().u(1234).opaque("host").u(1000).u(1000).u(1).u(20);
  return Units().u(kAuthSys).opaque(body.bytes);
}

Units header(std::uint32_t procedure, std::uint32_t program = kServed.program, std::uint32_t version = kServed.version,
             std::uint32_t rpc_version = 2, std::uint32_t direction = kCall, Units credentials = no_credentials()) {
  return Units().u(kXid).u(direction).u(rpc_version).u(program).u(version).u(procedure).add(credentials).add(
      no_credentials());
}

// An event's arguments up to its count of changes.
Units event_start(const std::string &system = "host") {
  return Units().u(TAVIX_MSG_DB_CHANGE).u(0).opaque(system).opaque("otkdb").opaque("/var/db").u(1800000000).u(250000).hyper(41);
}

Units event(std::vector<std::pair<std::string, std::string>> changes) {
  Units units = event_start().u(static_cast<std::uint32_t>(changes.size()));
  std::int64_t sequence = 7;
  for (const auto &[kind, element] : changes) units.hyper(sequence++).opaque(kind).opaque(element);
  return units;
}

Units event_call(Units arguments, Units credentials = no_credentials()) {
  return header(kServed.procedure, kServed.program, kServed.version, 2, kCall, credentials).add(arguments);
}

struct CallCase {
  const char *name;
  std::string record;
  bool from_this_host;
  CallOutcome outcome;
  accept_stat answer;
  std::size_t changes;
};

const std::string kOneChange = event_call(event({{"created", "Router A"}})).bytes;

const CallCase kCallCases[] = {
    {"an event from this host", kOneChange, true, CallOutcome::kEvent, SUCCESS, 1},
    {"an event with no changes", event_call(event({})).bytes, true, CallOutcome::kEvent, SUCCESS, 0},
    {"an event with system credentials", event_call(event({{"deleted", "a"}, {"changed", "b"}}), system_credentials()).bytes,
     true, CallOutcome::kEvent, SUCCESS, 2},
    {"an event from another host", kOneChange, false, CallOutcome::kRefused, SUCCESS, 0},
    {"the null procedure from another host", header(NULLPROC).bytes, false, CallOutcome::kAnswered, SUCCESS, 0},
    {"the null procedure of a program not served", header(NULLPROC, 0x40000001).bytes, true, CallOutcome::kAnswered,
     SUCCESS, 0},
    {"a program not served", header(kServed.procedure, 0x40000001).add(event({})).bytes, true,
     CallOutcome::kAnswered, PROG_UNAVAIL, 0},
    {"a version not served", header(kServed.procedure, kServed.program, 2).add(event({})).bytes, true,
     CallOutcome::kAnswered, PROG_UNAVAIL, 0},
    {"a procedure not served", header(kServed.procedure + 1).add(event({})).bytes, true, CallOutcome::kAnswered,
     PROC_UNAVAIL, 0},
    {"arguments cut short", kOneChange.substr(0, kOneChange.size() - 4), true, CallOutcome::kAnswered, GARBAGE_ARGS,
     0},
    {"no arguments", header(kServed.procedure).bytes, true, CallOutcome::kAnswered, GARBAGE_ARGS, 0},
    // The fuzz target's finding: the decoder keeps such a count with no
    // changes behind it.
    {"a count of changes far beyond its bound", event_call(event_start().u(0x9c000000)).bytes, true,
     CallOutcome::kAnswered, GARBAGE_ARGS, 0},
    {"one change more than the bound", event_call(event_start().u(TAVIX_EVENT_CHANGES_MAX + 1)).bytes, true,
     CallOutcome::kAnswered, GARBAGE_ARGS, 0},
    {"a count of changes with fewer behind it", event_call(event_start().u(3).hyper(1).opaque("created").opaque("a")).bytes,
     true, CallOutcome::kAnswered, GARBAGE_ARGS, 0},
    {"a text longer than its bound", event_call(event_start(std::string(TAVIX_EVENT_TEXT_MAX + 1, 's')).u(0)).bytes,
     true, CallOutcome::kAnswered, GARBAGE_ARGS, 0},
    {"another RPC version", header(NULLPROC, kServed.program, kServed.version, 3).bytes, true, CallOutcome::kIgnored,
     SUCCESS, 0},
    {"a reply instead of a call", header(NULLPROC, kServed.program, kServed.version, 2, kReply).bytes, true,
     CallOutcome::kIgnored, SUCCESS, 0},
    {"credentials longer than RPC allows",
     header(NULLPROC, kServed.program, kServed.version, 2, kCall, Units().u(kAuthSys).opaque(std::string(MAX_AUTH_BYTES + 4, 'c')))
         .bytes,
     true, CallOutcome::kIgnored, SUCCESS, 0},
    {"credentials longer than the record", header(NULLPROC).bytes.substr(0, 28) + std::string("\x00\x00\x01\x00", 4), true,
     CallOutcome::kIgnored, SUCCESS, 0},
    {"a header cut short", header(NULLPROC).bytes.substr(0, 20), true, CallOutcome::kIgnored, SUCCESS, 0},
    {"an empty record", "", true, CallOutcome::kIgnored, SUCCESS, 0},
};

void PrintTo(const CallCase &c, std::ostream *out) { *out << c.name; }

// The reply a record decodes to, checked against what `call` was to get.
void expect_reply(const std::string &record, const tavix::EventCall &call) {
  std::string bytes = record;
  XDR decoder;
  xdrmem_create(&decoder, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
  rpc_msg reply{};
  reply.acpted_rply.ar_results.where = nullptr;
  reply.acpted_rply.ar_results.proc = reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void));
  ASSERT_TRUE(xdr_replymsg(&decoder, &reply));
  EXPECT_EQ(xdr_getpos(&decoder), bytes.size());
  xdr_destroy(&decoder);
  EXPECT_EQ(reply.rm_xid, kXid);
  EXPECT_EQ(reply.rm_direction, REPLY);
  if (call.outcome == CallOutcome::kRefused) {
    EXPECT_EQ(reply.rm_reply.rp_stat, MSG_DENIED);
    EXPECT_EQ(reply.rjcted_rply.rj_stat, AUTH_ERROR);
    EXPECT_EQ(reply.rjcted_rply.rj_why, AUTH_TOOWEAK);
    return;
  }
  EXPECT_EQ(reply.rm_reply.rp_stat, MSG_ACCEPTED);
  EXPECT_EQ(reply.acpted_rply.ar_stat, call.answer);
}

class Calls : public ::testing::TestWithParam<CallCase> {};

TEST_P(Calls, AreTakenAnsweredRefusedOrIgnoredAsTheyStand) {
  const CallCase &c = GetParam();
  std::string record = c.record;
  const tavix::EventCall call = tavix::read_event_call(record, served, c.from_this_host);
  EXPECT_EQ(call.outcome, c.outcome);
  EXPECT_EQ(call.answer, c.answer);
  EXPECT_EQ(call.message.changes.size(), c.changes);
  const std::string reply = tavix::reply_record(call);
  if (c.outcome == CallOutcome::kEvent || c.outcome == CallOutcome::kIgnored) {
    EXPECT_TRUE(reply.empty());
    return;
  }
  expect_reply(reply, call);
}

INSTANTIATE_TEST_SUITE_P(Records, Calls, ::testing::ValuesIn(kCallCases));

TEST(EventCall, CarriesItsMessage) {
  std::string record = event_call(event({{"created", "Router A"}, {"deleted", std::string(300, 'e')}})).bytes;
  const tavix::EventCall call = tavix::read_event_call(record, served, true);
  ASSERT_EQ(call.outcome, CallOutcome::kEvent);
  EXPECT_EQ(call.program, kServed.program);
  EXPECT_EQ(call.version, kServed.version);
  const Tavix_msginfo &info = call.message.info;
  EXPECT_EQ(info.type, TAVIX_MSG_DB_CHANGE);
  EXPECT_STREQ(info.system, "host");
  EXPECT_STREQ(info.group, "otkdb");
  EXPECT_STREQ(info.key, "/var/db");
  EXPECT_EQ(info.time.tv_sec, 1800000000);
  EXPECT_EQ(info.time.tv_usec, 250000);
  EXPECT_EQ(info.count, 2 * tavix::kAttributesPerChange);
  EXPECT_EQ(info.first_sequence, 7);
  EXPECT_EQ(call.message.number, 41);
  ASSERT_EQ(call.message.changes.size(), 2u);
  EXPECT_EQ(call.message.changes[0].kind, "created");
  EXPECT_EQ(call.message.changes[0].element, "Router A");
  EXPECT_EQ(call.message.changes[1].element, std::string(300, 'e'));
}

}  // namespace
