// Database events end to end: a listener in this process, its rendezvous in
// a database of the test's own, and changes committed by otkdb_tool in
// another process; dead listeners, foreign senders and bad registrations;
// messages sent by hand out of their order, and the listener row changed
// behind the listener's back; floods and quiet connections.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <rpc/pmap_clnt.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <tavix.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "event_stream.h"
#include "otkdb.h"
#include "otkdb_listeners.h"
#include "program_run.h"
#include "record_streams.h"
#include "rpc_stream.h"
#include "tavix_rpc.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

const std::string kOtkdbTool = std::string(OTK_BINARY_DIR) + "/testing/otkdb_tool/otkdb_tool";
// Registered for the callback and called by send_event. The rows that a test inserts by hand carry
// the same number as a literal.
constexpr unsigned long kProcedure = 23;
// The most a wait may take; serve_until returns as soon as its condition holds, so a passing test
// does not spend it.
constexpr std::chrono::milliseconds kPatience(10000);
// A source address on the loopback network that no interface of this host has.
constexpr const char *kForeignAddress = "127.33.0.7";

// A copy of what one call of the callback saw. It has to be a copy, because the message can no
// longer be fetched once the callback has returned.
struct Received {
  unsigned type = 0;
  unsigned count = 0;
  unsigned flags = 0;
  std::string system;
  bool info_fetched = false;
  Attributes attributes;
  bool fetched_past_end = false;
};

// The callback is handed no pointer of the test's own, so what it records goes to this one list.
// The list outlives a test, and listen() empties it for the next.
std::vector<Received> &received() {
  static std::vector<Received> messages;
  return messages;
}

// Takes the message's info and then its attributes until none is left, all inside the callback,
// and leaves the judging to the tests.
void record(unsigned type, char *system, char *, char *, unsigned count, timeval, unsigned flags) {
  Received message;
  message.type = type;
  message.count = count;
  message.flags = flags;
  message.system = system;
  Tavix_msginfo info;
  // True only if the fetched info also agrees with the count the callback was passed.
  message.info_fetched = tavix_fetch_msginfo(&info) && info.count == count;
  Tavix_data data;
  while (tavix_fetch_data(&data)) {
    // A string is taken by its length, not up to a terminator. An attribute of another type keeps
    // its name and gets an empty value, which is how the end markers compare equal in change() and
    // ended().
    std::string value = data.type == TAVIX_TYPE_STRING ? std::string(static_cast<char *>(data.value), data.length) : "";
    message.attributes.emplace_back(data.name, value);
  }
  // The loop stopped on a failed fetch; one more shows that the end is final and the message does
  // not start over.
  message.fetched_past_end = tavix_fetch_data(&data) != 0;
  received().push_back(message);
}

// The descriptors are asked for anew on each turn, since connections come and go between turns.
// tavix_serve also runs when poll timed out with nothing ready, so the listener's periodic look at
// its row gets its turn too.
void serve_once(int wait_ms) {
  std::vector<pollfd> ready = tavix_service_descriptors();
  poll(ready.data(), ready.size(), wait_ms);
  tavix_serve(ready);
}

// Serves the listener's descriptors until `done` or the time is up.
template <typename Done>
bool serve_until(Done done, std::chrono::milliseconds patience = kPatience) {
  // A steady clock, so that setting the system time neither cuts the wait short nor stretches it.
  // A condition that stays false makes this a way to serve for a fixed time.
  auto limit = std::chrono::steady_clock::now() + patience;
  while (!done() && std::chrono::steady_clock::now() < limit) serve_once(20);
  // Asked once more after the loop, so that what the last turn brought in still counts when the
  // time is up.
  return done();
}

std::string host_name() {
  // The array is zeroed and its last byte is not offered to gethostname, so a name that is cut off
  // still ends in a null.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// One change is two attributes, the kind with its element and the end of the row. A batch of three
// changes therefore has a count of 6.
Attributes change(const char *kind, const char *element) { return {{kind, element}, {TAVIX_END_OF_ROW, ""}}; }

// The end of the arguments is fetched like an attribute but is not in the message's count: one
// created element has a count of 2 and gives 3 fetches.
Attributes ended(Attributes attributes) {
  attributes.emplace_back(TAVIX_END_OF_ARGS, "");
  return attributes;
}

// Gives each test a database folder, a callback and a rendezvous of its own. A number_ of zero
// means that no callback is registered; a test that unregisters by itself must set it so, or
// TearDown will try again.
class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavix_events_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    ASSERT_TRUE(mkdtemp(pattern));
    folder_ = pattern;
    // Set before otkdb_open, which is to open the database in this folder.
    setenv("OTK_DATABASE_DIR", folder_.c_str(), 1);
    ASSERT_TRUE(otkdb_open());
    listen();
  }
  void TearDown() override {
    // Comes before the folder is removed, because the rendezvous is a row in the database kept
    // there.
    stop_listening();
    std::error_code ignored;
    // With an error code passed, a failed removal is ignored instead of throwing out of TearDown.
    std::filesystem::remove_all(folder_, ignored);
  }

  // A callback of its own and its rendezvous, with nothing received yet.
  void listen() {
    received().clear();
    // Registration writes the numbers it chose into these two. Without the reset, a second
    // listen() in one test would ask for the numbers of the callback before.
    program_ = version_ = TAVIX_ANY;
    number_ = tavix_register_callback(record, &program_, &version_, TAVIX_SERVICE_EVENTS, kProcedure);
    ASSERT_NE(number_, 0u) << tavix_sperror();
    ASSERT_TRUE(tavix_register_rendez(host_.c_str(), host_.c_str(), number_, TAVIX_SERVICE_EVENTS,
                                      TAVIX_DB_EVENT_PROGRAM, TAVIX_DB_EVENT_VERSION, &timeout_))
        << tavix_sperror();
  }
  void stop_listening() {
    if (!number_) return;
    // The rendezvous refers to the callback by number_, so it is taken back while that number is
    // still registered.
    tavix_unregister_rendez(host_.c_str(), host_.c_str(), number_, TAVIX_SERVICE_EVENTS, TAVIX_DB_EVENT_PROGRAM,
                            TAVIX_DB_EVENT_VERSION, &timeout_);
    tavix_unregister_callback(number_, TAVIX_SERVICE_EVENTS);
    number_ = 0;
  }
  // Changes the callback's listener row in another process, as a sender does.
  void change_row(const std::string &change) const {
    // The condition is added here, so `change` must be an UPDATE or DELETE with neither WHERE nor
    // semicolon. Rows of other programs stay as they are.
    const std::string statement = change + " WHERE program = " + std::to_string(program_) + ";";
    ASSERT_EQ(program_run::run("/usr/bin/sqlite3", {folder_ + "/otk.db", statement}, folder_).status, 0);
  }

  std::string fixture(const std::string &name, const std::string &text) const {
    std::string path = folder_ + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // another process is started to read it.
    std::ofstream(path) << text;
    return path;
  }
  // Runs otkdb_tool in another process and serves events while it runs.
  int tool(const std::vector<std::string> &args) const {
    // The program runs in the background because this thread has to go on serving: the listener
    // has no thread of its own.
    program_run::Background run(kOtkdbTool, args, folder_);
    EXPECT_TRUE(serve_until([&] { return run.done(); }));
    return run.status();
  }
  unsigned short port() const {
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Asks the port mapper, which gives 0 for a program that is not mapped; that is how a test
    // sees that the callback is gone.
    return pmap_getport(&loopback, program_, version_, IPPROTO_TCP);
  }

  std::string folder_;
  std::string host_ = host_name();
  timeval timeout_{30, 0};
  unsigned long program_ = TAVIX_ANY;
  unsigned long version_ = TAVIX_ANY;
  unsigned long number_ = 0;
};

TEST_F(Events, TheCallbackHasATransientProgramAndTheRendezvousIsKeptInTheDatabase) {
  // From 0x40000000 up to 0x5fffffff is the range that RPC sets aside for transient programs,
  // numbers taken at run time.
  EXPECT_GE(program_, 0x40000000u);
  EXPECT_LT(program_, 0x60000000u);
  EXPECT_NE(port(), 0);
  EXPECT_EQ(otkdb_count_listeners(), 1);

  EXPECT_TRUE(tavix_unregister_rendez(host_.c_str(), host_.c_str(), number_, TAVIX_SERVICE_EVENTS,
                                      TAVIX_DB_EVENT_PROGRAM, TAVIX_DB_EVENT_VERSION, &timeout_));
  // The row goes with the rendezvous and the port mapping with the callback, so the two are looked
  // at one after the other.
  EXPECT_EQ(otkdb_count_listeners(), 0);
  EXPECT_TRUE(tavix_unregister_callback(number_, TAVIX_SERVICE_EVENTS));
  EXPECT_EQ(port(), 0);
  EXPECT_FALSE(tavix_unregister_callback(number_, TAVIX_SERVICE_EVENTS));
  number_ = 0;

  // With no listener left the commit must still succeed, and nothing may arrive.
  EXPECT_EQ(tool({"load", fixture("a.otk", "element a component.PC\n")}), 0);
  EXPECT_TRUE(received().empty());
}

TEST_F(Events, EveryCommitByAnotherProcessSendsWhatItChangedInOrder) {
  struct Step {
    std::vector<std::string> args;
    Attributes attributes;
  };
  std::string one = fixture("one.otk", "element a component.PC\n  view Home 10 10 0\n");
  std::string three = fixture("three.otk", "element b component.PC\nelement c bus.x\nelement d view.x\n");
  // The steps build on each other: "store" and "delete" work on the element a that the first step
  // loaded, so their order matters.
  const Step steps[] = {
      {{"load", one}, change("created", "a")},
      {{"store", one}, change("changed", "a")},
      {{"delete", "a"}, change("deleted", "a")},
      // A batch under one lock is one message, in the order of its changes.
      {{"load", three}, [] {
         // Joins the rows of b, c and d in the order of the fixture's lines, six attributes in
         // all.
         Attributes all = change("created", "b");
         for (const char *name : {"c", "d"}) {
           Attributes more = change("created", name);
           all.insert(all.end(), more.begin(), more.end());
         }
         return all;
       }()},
  };
  for (const Step &step : steps) {
    received().clear();
    ASSERT_EQ(tool(step.args), 0) << step.args[0];
    // Exactly one message for one commit; a second one would mean that a batch was split or an
    // event repeated.
    ASSERT_EQ(received().size(), 1u) << step.args[0];
    const Received &message = received()[0];
    EXPECT_EQ(message.type, TAVIX_MSG_DB_CHANGE);
    EXPECT_EQ(message.flags, 0u);
    EXPECT_EQ(message.system, host_);
    EXPECT_EQ(message.count, step.attributes.size());
    EXPECT_TRUE(message.info_fetched);
    EXPECT_EQ(message.attributes, ended(step.attributes)) << step.args[0];
    EXPECT_FALSE(message.fetched_past_end);
  }
  Tavix_data data;
  Tavix_msginfo info;
  // No callback is running here, so there is no current message and both fetches must fail. The
  // code checked below was left by the second.
  EXPECT_FALSE(tavix_fetch_data(&data));
  EXPECT_FALSE(tavix_fetch_msginfo(&info));
  EXPECT_EQ(tavix_error.code, TAVIX_NO_MESSAGE);
}

TEST_F(Events, ThisProcessIsNotToldOfItsOwnCommits) {
  otkdb_buffer buf;
  otkdb_init_buffer("own", "component.PC", buf);
  ASSERT_TRUE(otkdb_add(buf));
  // Long enough for a message that was sent to have come in.
  serve_until([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(received().empty());
  // A listener that could not be told loses its row. This one was passed over on purpose and must
  // keep it.
  EXPECT_EQ(otkdb_count_listeners(), 1);
}

TEST_F(Events, ListenersThatCannotBeReachedAreDroppedAndTheOthersStillTold) {
  // One program rpcbind does not know, one whose port nobody listens on.
  int unused = socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at zero, so bind picks a free one and getsockname reads it back. Once the
  // socket is closed the number is known but nobody listens there.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(unused, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  getsockname(unused, reinterpret_cast<sockaddr *>(&address), &length);
  close(unused);
  const unsigned long unknown = 0x5ffffff0, closed = 0x5ffffff1;
  // Only `closed` gets a mapping, so the sender fails at two different steps: at the port lookup
  // for `unknown`, at the connection for `closed`.
  ASSERT_TRUE(pmap_set(closed, 1, IPPROTO_TCP, ntohs(address.sin_port)));
  // SQLite does not treat a text and a blob of the same bytes as equal, so the host is cast for
  // the rows to match a host kept as a blob.
  std::string rows = "INSERT INTO listeners (host, program, version, procedure, pid) VALUES (CAST('" + host_ + "' AS BLOB), " + std::to_string(unknown) +
                     ", 1, 23, 1), (CAST('" + host_ + "' AS BLOB), " + std::to_string(closed) + ", 1, 23, 1);";
  ASSERT_EQ(program_run::run("/usr/bin/sqlite3", {folder_ + "/otk.db", rows}, folder_).status, 0);
  ASSERT_EQ(otkdb_count_listeners(), 3);

  EXPECT_EQ(tool({"load", fixture("a.otk", "element a component.PC\n")}), 0);
  // The mapping belongs to the whole host, not to the test's folder, so it has to be taken out by
  // hand.
  pmap_unset(closed, 1);
  EXPECT_EQ(otkdb_count_listeners(), 1);
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].attributes, ended(change("created", "a")));
}

// A client of the listener's program on a stream from `source` (null: the
// default address), as another program would make one.
tavix::ClientHandle client_from(const char *source, unsigned short port, unsigned long program,
                                unsigned long version) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  if (source) {
    // Linux lets a socket bind to any address of the loopback network, so the foreign source needs
    // no setting up. The port stays zero and the kernel picks it.
    inet_pton(AF_INET, source, &from.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0) ADD_FAILURE() << "bind " << source;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) ADD_FAILURE() << "connect";
  netbuf remote{sizeof to, sizeof to, &to};
  tavix::ClientHandle client(clnt_vc_create(fd, &remote, program, version, 0, 0));
  // Hands the descriptor to the client, so that destroying the client closes the socket; nobody
  // else here closes it.
  clnt_control(client.get(), CLSET_FD_CLOSE, nullptr);
  return client;
}

// With a zero wait the library sends the call and returns RPC_TIMEDOUT without reading a reply.
// For an event that status is therefore the sign of success; a longer wait asks for an answer.
clnt_stat send_event(CLIENT *client, tavix_event_message &message, timeval wait) {
  return clnt_call(client, kProcedure, reinterpret_cast<xdrproc_t>(xdr_tavix_event_message),
                   reinterpret_cast<caddr_t>(&message), tavix::xdr_nothing(), nullptr, wait);
}

// A call that gets an answer: the caller waits in a thread of its own while
// this one serves the listener.
template <typename Call>
clnt_stat answer_while_served(Call call) {
  clnt_stat status = RPC_TIMEDOUT;
  // Set after `status` is written, to tell the serving thread to stop; `status` itself is read
  // only after the join.
  std::atomic<bool> answered = false;
  std::thread caller([&] {
    status = call();
    answered = true;
  });
  // If this gives up, the join below still ends: the calls passed in wait at most 5 seconds, less
  // than kPatience.
  serve_until([&] { return answered.load(); });
  caller.join();
  return status;
}

// An event normally gets no reply, but a refused one does, so this waits for it instead of sending
// one-way.
clnt_stat refused_answer(CLIENT *client, tavix_event_message &message) {
  return answer_while_served([&] { return send_event(client, message, timeval{5, 0}); });
}

// Once the null procedure is answered on a stream, the listener has taken
// everything sent before it there.
bool pinged(CLIENT *client) {
  const timeval wait{5, 0};
  return answer_while_served([&] {
           return clnt_call(client, NULLPROC, tavix::xdr_nothing(), nullptr, tavix::xdr_nothing(), nullptr, wait);
         }) == RPC_SUCCESS;
}

// One message with one change, element "m<number>", as a sender numbers it.
clnt_stat send_numbered(CLIENT *client, long long number, unsigned flags = 0) {
  char kind[] = "created", text[] = "t";
  std::string element = "m" + std::to_string(number);
  // The number goes into both the change and the message. The pointers lead to locals, which is
  // enough because the call is encoded before send_event returns.
  tavix_db_change one{number, kind, element.data()};
  tavix_event_message message{TAVIX_MSG_DB_CHANGE, flags, text, text, text, {0, 0}, number, {1, &one}};
  return send_event(client, message, timeval{0, 0});
}

// What the callback was given, message by message: the element a message
// named, or "missed" for one that tells it to read its view again.
std::vector<std::string> given() {
  // Turns each message into one word, so that a whole sequence can be compared at once. A missed
  // message that still carries attributes, or lacks the no-data flag, gets a word that no case
  // expects.
  std::vector<std::string> names;
  for (const Received &message : received()) {
    if (message.flags & TAVIX_FLAG_MISSED)
      names.push_back(message.attributes == ended({}) && (message.flags & TAVIX_FLAG_NO_DATA) ? "missed"
                                                                                              : "missed with data");
    else
      names.push_back(message.attributes.empty() ? "" : message.attributes[0].second);
  }
  return names;
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string> &then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST_F(Events, OnlyCallsFromThisHostAreTaken) {
  char kind[] = "created", element[] = "x", text[] = "t";
  tavix_db_change one{1, kind, element};
  tavix_event_message message{TAVIX_MSG_DB_CHANGE, 0, text, text, text, {0, 0}, 1, {1, &one}};
  tavix::ClientHandle foreign = client_from(kForeignAddress, port(), program_, version_);
  // The refusal must reach the caller as an authentication error, and the callback must not have
  // run.
  EXPECT_EQ(refused_answer(foreign.get(), message), RPC_AUTHERROR);
  EXPECT_TRUE(received().empty());

  // Events are one-way: sent at once, taken when the listener is served.
  tavix::ClientHandle local = client_from(nullptr, port(), program_, version_);
  EXPECT_EQ(send_event(local.get(), message, timeval{0, 0}), RPC_TIMEDOUT);
  ASSERT_TRUE(serve_until([] { return received().size() == 1; }));
  EXPECT_EQ(received()[0].attributes, ended(change("created", "x")));

  // A message with nothing in it says so in its flags.
  message.number = 2;
  // The number was moved on to 2 as well, since a repeated 1 would be told as missed rather than
  // given as an empty message.
  message.changes = {0, nullptr};
  EXPECT_EQ(send_event(local.get(), message, timeval{0, 0}), RPC_TIMEDOUT);
  ASSERT_TRUE(serve_until([] { return received().size() == 2; }));
  EXPECT_EQ(received()[1].flags & TAVIX_FLAG_NO_DATA, TAVIX_FLAG_NO_DATA);
  EXPECT_EQ(received()[1].attributes, ended({}));
}

struct Sent {
  long long number;
  unsigned flags = 0;
};

// One run of hand-numbered messages. An empty `later` means that nothing more is expected, and the
// wait for the next look at the row is skipped.
struct OrderCase {
  const char *name;
  std::vector<Sent> sent;
  long long told;                   // messages the senders numbered for the row
  std::vector<std::string> given;   // once the listener took what was sent
  std::vector<std::string> later;   // after it looked at its row again
};

TEST_F(Events, MessagesAreGivenInTheOrderOfTheirNumbersAndALossIsToldAsMissed) {
  // In the second case 2 is held until 1 comes, then both are given. In the third the repeated 1
  // is told as missed; the view read then covers all up to the row's 2, so the 2 that follows is
  // dropped and 3 is given.
  const OrderCase cases[] = {
      {"one after the other", {{1}, {2}}, 2, {"m1", "m2"}, {}},
      {"one that came before the one it follows waits for it", {{2}, {1}, {3}}, 3, {"m1", "m2", "m3"}, {}},
      {"a repeat of the last number; what the view read then holds is not given after it", {{1}, {1}, {2}, {3}},
       2, {"m1", "missed", "m3"}, {}},
      {"one its sender flagged missed", {{1}, {2, TAVIX_FLAG_MISSED}, {3}}, 2, {"m1", "missed", "m3"}, {}},
      {"a gap that stays open", {{1}, {3}}, 3, {"m1"}, {"missed"}},
      {"one numbered for an earlier row of the listener", {{1}, {5}}, 1, {"m1"}, {"missed"}},
  };
  for (const OrderCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A new registration for each case, so that its numbers start again at 1 and nothing held back
    // from the case before is left.
    stop_listening();
    listen();
    // Messages sent by hand do not raise the row's count as a committing process would, so it is
    // set here, before the first is sent.
    change_row("UPDATE listeners SET told = " + std::to_string(c.told));
    tavix::ClientHandle stream = client_from(nullptr, port(), program_, version_);
    for (const Sent &each : c.sent) EXPECT_EQ(send_numbered(stream.get(), each.number, each.flags), RPC_TIMEDOUT);
    // Replaces a sleep: after the answer, a message missing from given() is one held back, not one
    // still on its way.
    ASSERT_TRUE(pinged(stream.get()));
    EXPECT_EQ(given(), c.given);
    if (c.later.empty()) continue;
    const std::vector<std::string> all = joined(c.given, c.later);
    // Here the listener finds that its row counts more than it was given. In the fourth case 3
    // waits for a 2 that does not come, and one "missed" stands for both.
    EXPECT_TRUE(serve_until([&] { return received().size() == all.size(); }));
    // Nothing is left waiting to be taken as lost again at the looks after.
    serve_until([] { return false; }, std::chrono::milliseconds(3 * TAVIX_SERVICE_PERIOD_MS));
    EXPECT_EQ(given(), all);
  }
}

TEST_F(Events, TheServiceFindsItsRowRemovedOrAMessageThatNeverCame) {
  struct Case {
    const char *name;
    std::string statement;
  };
  const Case cases[] = {
      {"the row removed, as by a sender that could not reach the listener", "DELETE FROM listeners"},
      {"a message numbered for the listener that never came", "UPDATE listeners SET told = told + 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    received().clear();
    // The second case changes the row that the service put back after the first. The condition
    // still finds it because the callback keeps its program number.
    change_row(c.statement);
    ASSERT_TRUE(serve_until([] { return !received().empty(); }));
    EXPECT_EQ(given(), std::vector<std::string>{"missed"});
    // One row: put back after the removal in the first case, and not doubled in the second.
    EXPECT_EQ(otkdb_count_listeners(), 1);
  }
  // The commits that follow are told again.
  received().clear();
  EXPECT_EQ(tool({"load", fixture("a.otk", "element a component.PC\n")}), 0);
  ASSERT_TRUE(serve_until([] { return !received().empty(); }));
  EXPECT_EQ(received()[0].attributes, ended(change("created", "a")));
}

TEST_F(Events, AListenerThatIsBusyHoldsNoCommitUpAndLosesNothing) {
  // Nothing serves the listener while the other process commits, as when
  // the listener shows a notice.
  program_run::Background run(kOtkdbTool, {"load", fixture("a.otk", "element a component.PC\n")}, folder_);
  // Both runs share this limit, so together they may take kPatience.
  auto limit = std::chrono::steady_clock::now() + kPatience;
  while (!run.done() && std::chrono::steady_clock::now() < limit) usleep(10000);
  ASSERT_EQ(run.status(), 0);
  program_run::Background again(kOtkdbTool, {"delete", "a"}, folder_);
  while (!again.done() && std::chrono::steady_clock::now() < limit) usleep(10000);
  ASSERT_EQ(again.status(), 0);
  // The senders got through although nobody accepted: the kernel completes the connections and
  // keeps the bytes until the listener is served.
  EXPECT_EQ(otkdb_count_listeners(), 1);
  EXPECT_TRUE(received().empty());

  ASSERT_TRUE(serve_until([] { return received().size() == 2; }));
  // The two commits came from two processes, each on its own stream, yet they must be given in the
  // order of the commits.
  EXPECT_EQ(received()[0].attributes, ended(change("created", "a")));
  EXPECT_EQ(received()[1].attributes, ended(change("deleted", "a")));
}

TEST_F(Events, RendezvousAreRefusedForAnotherHostSourceOrCallback) {
  struct Case {
    const char *server;
    const char *client;
    unsigned long number;
    unsigned long program;
    int code;
  };
  // Each case spoils one argument and leaves the others good, so the code names the argument that
  // was refused.
  const Case cases[] = {
      {"elsewhere", host_.c_str(), number_, TAVIX_DB_EVENT_PROGRAM, TAVIX_NOT_THIS_HOST},
      {host_.c_str(), "10.1.2.3", number_, TAVIX_DB_EVENT_PROGRAM, TAVIX_NOT_THIS_HOST},
      {host_.c_str(), kForeignAddress, number_, TAVIX_DB_EVENT_PROGRAM, TAVIX_NOT_THIS_HOST},
      {host_.c_str(), host_.c_str(), number_, TAVIX_DB_EVENT_PROGRAM + 1, TAVIX_NOT_REGISTERED},
      {host_.c_str(), host_.c_str(), number_ + 100, TAVIX_DB_EVENT_PROGRAM, TAVIX_BAD_ARGUMENT},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(tavix_register_rendez(c.server, c.client, c.number, TAVIX_SERVICE_EVENTS, c.program,
                                       TAVIX_DB_EVENT_VERSION, &timeout_))
        << c.server << " " << c.client;
    EXPECT_EQ(tavix_error.code, c.code) << c.server << " " << c.client;
  }
  // Other names for this host are accepted, and registering the same callback again must not add a
  // second row.
  EXPECT_TRUE(tavix_register_rendez("localhost", "127.0.0.1", number_, TAVIX_SERVICE_EVENTS, TAVIX_DB_EVENT_PROGRAM,
                                    TAVIX_DB_EVENT_VERSION, &timeout_));
  EXPECT_EQ(otkdb_count_listeners(), 1);
  unsigned long program = TAVIX_ANY, version = TAVIX_ANY;
  EXPECT_EQ(tavix_register_callback(record, &program, &version, TAVIX_SERVICE_EVENTS + 1, kProcedure), 0u);
  EXPECT_EQ(tavix_error.code, TAVIX_BAD_ARGUMENT);
}

// A stream to the listener's port, connecting while the listener is served.
int connection_to(unsigned short port) {
  // Non-blocking, since the listener that has to accept is served by this same thread.
  // Close-on-exec keeps a program started meanwhile from inheriting the connection and holding it
  // open after it is closed here.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0 && errno != EINPROGRESS) ADD_FAILURE() << "connect";
  return fd;
}

bool closed_by_listener(int fd) {
  char byte;
  // Zero means that the other end has closed; a stream that is open and quiet gives -1 at once.
  // Peeking leaves any bytes in place, so this can be asked again and again.
  return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

std::size_t open_descriptors() {
  std::size_t count = 0;
  // Reading the folder opens a descriptor that is counted too. It is there on every call, so it
  // cancels out when two counts are subtracted.
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it)
    ++count;
  return count;
}

// Lets this process open `wanted` descriptors; false when its hard limit is lower.
bool allow_descriptors(rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max < wanted) return false;
  // Raises the soft limit only, which a process may do up to its hard limit without privileges.
  limit.rlim_cur = wanted;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Above the 1024 descriptors that an fd_set holds on Linux. Both ends of a connection are in this
// process, up to 2200 descriptors, so the test asks for room for 3300.
constexpr int kFloodConnections = 1100;
// Of the flood, every this many send the start of a record and no more.
constexpr int kHalfRecordEvery = 10;

TEST_F(Events, AFloodOfLocalConnectionsNeitherStopsDeliveryNorLeaksDescriptors) {
  // The flood's own descriptors come first, so the listener's are numbered
  // past what an fd_set holds.
  if (!allow_descriptors(3 * kFloodConnections)) GTEST_SKIP() << "the descriptor limit is below the flood";
  const std::size_t before = open_descriptors();
  std::vector<int> flood;
  std::size_t most = 0;
  for (int i = 0; i < kFloodConnections; ++i) {
    flood.push_back(connection_to(port()));
    // Half of a four-byte mark. The listener may have closed the connection already, so the result
    // is ignored and the signal for a broken stream is turned off.
    if (i % kHalfRecordEvery == 0) (void)!send(flood.back(), "\x80\x00", 2, MSG_NOSIGNAL);
    serve_once(0);
    // Without the descriptors from before and the flood's own ends, what remains are the ends the
    // listener holds.
    most = std::max(most, open_descriptors() - before - flood.size());
  }
  const auto start = std::chrono::steady_clock::now();
  // The flood's connections are still held here, so the commit's event has to get through beside
  // them.
  EXPECT_EQ(tool({"load", fixture("a.otk", "element a component.PC\n")}), 0);
  ASSERT_TRUE(serve_until([] { return received().size() == 1; }));
  const auto delivered = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(received()[0].attributes, ended(change("created", "a")));
  EXPECT_EQ(otkdb_count_listeners(), 1);
  int flood_closed = 0;
  for (int fd : flood) {
    // Has to be asked before the descriptor is closed; true adds one.
    flood_closed += closed_by_listener(fd);
    close(fd);
  }
  // `before` was counted with the listener already registered, so coming back to it means that
  // every accepted connection was released. It takes some turns, as the listener sees the closes
  // only when served.
  EXPECT_TRUE(serve_until([&] { return open_descriptors() == before; }))
      << open_descriptors() - before << " descriptors left";
  std::printf("flood of %d connections: the listener held at most %zu of them (closed %d), the commit's event "
              "came in %.0f ms after the committing process started, %zu descriptors left after the flood\n",
              kFloodConnections, most, flood_closed,
              std::chrono::duration<double, std::milli>(delivered).count(), open_descriptors() - before);
}

// Borrows the descriptor; it still belongs to the client and must not be closed by the caller.
int descriptor_of(CLIENT *client) {
  int fd = -1;
  clnt_control(client, CLGET_FD, reinterpret_cast<char *>(&fd));
  return fd;
}

TEST_F(Events, ConnectionsQuietOrHalfwayThroughARecordAreClosedInTimeAndABusyOneIsNot) {
  const int quiet = connection_to(port());
  const int halfway = connection_to(port());
  // A sender that keeps sending about once a second stays open past them.
  tavix::ClientHandle busy = client_from(nullptr, port(), program_, version_);
  serve_once(20);
  // The mark announces a last fragment of 0x40, or 64, bytes and three follow, so the record stays
  // open. Those are 4 + 3 = 7 bytes, without the literal's own null.
  const char start_of_record[] = "\x80\x00\x00\x40" "abc";
  ASSERT_EQ(send(halfway, start_of_record, sizeof start_of_record - 1, MSG_NOSIGNAL), 7);
  long long sent = 0;
  auto next = std::chrono::steady_clock::now();
  auto keep_sending = [&] {
    if (std::chrono::steady_clock::now() < next) return;
    send_numbered(busy.get(), ++sent);
    // Counted from the planned time, not from now, so that a slow turn does not lower the rate of
    // one message a second.
    next += std::chrono::seconds(1);
  };
  EXPECT_TRUE(serve_until(
      [&] {
        keep_sending();
        return closed_by_listener(quiet) && closed_by_listener(halfway);
      },
      std::chrono::seconds(3 * tavix::kEventStreamIdleSeconds)));
  EXPECT_FALSE(closed_by_listener(descriptor_of(busy.get())));
  // At one message a second, this many sends show that the busy stream stayed open for about the
  // time that closes a quiet one.
  EXPECT_GE(sent, tavix::kEventStreamIdleSeconds);
  ASSERT_TRUE(serve_until([&] { return received().size() == static_cast<std::size_t>(sent); }));
  std::vector<std::string> every;
  for (long long number = 1; number <= sent; ++number) every.push_back("m" + std::to_string(number));
  // All the numbers in order and no "missed" among them: closing the other two streams cost the
  // busy one nothing.
  EXPECT_EQ(given(), every);
  close(quiet);
  close(halfway);
}

TEST_F(Events, PastTheBoundTheLongestQuietConnectionIsClosedFirst) {
  constexpr std::size_t kPast = 8;
  std::vector<int> silent;
  auto closed = [&] { return static_cast<std::size_t>(std::count_if(silent.begin(), silent.end(), closed_by_listener)); };
  // One at a time, so that each has waited longer than the next.
  for (std::size_t i = 0; i < tavix::kMaxConnections + kPast; ++i) {
    silent.push_back(connection_to(port()));
    // The service's descriptors are the open connections and the listening socket, hence the one
    // added below. At i = kMaxConnections, `open` stays at the bound and exactly one connection
    // must have been closed.
    const std::size_t open = std::min(i + 1, tavix::kMaxConnections);
    ASSERT_TRUE(serve_until([&] { return tavix_service_descriptors().size() == open + 1 && closed() == i + 1 - open; }))
        << i;
  }
  // The counts above do not tell which connections were closed. These lists do: the first kPast
  // made, and no other.
  std::vector<bool> closed_ones, oldest_ones;
  for (std::size_t i = 0; i < silent.size(); ++i) {
    closed_ones.push_back(closed_by_listener(silent[i]));
    oldest_ones.push_back(i < kPast);
    close(silent[i]);
  }
  EXPECT_EQ(closed_ones, oldest_ones);
}

}  // namespace
