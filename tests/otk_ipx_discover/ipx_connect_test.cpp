// The agent client against the sample export agent: the request bytes, the
// classification of replies, and every way an exchange can fail.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "export_agent_process.h"
#include "global.h"
#include "ipx_connect.h"
#include "ipx_results.h"
#include "user_dirs.h"

namespace {

// Binary mode keeps the CR and NUL bytes as they are. A file that cannot be opened reads as an
// empty string, so a missing dumpfile shows up as a mismatch in the comparison.
std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test has its own database directory and console pipe.
class AgentClient : public testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::TempDir() + "ipx_connect_" + std::to_string(getpid());
    std::filesystem::create_directories(root_);
    setenv("OTK_DATABASE_DIR", root_.c_str(), 1);
    setenv("OTK_NAME", "tester", 1);
    ASSERT_EQ(pipe(global.consolePipe), 0);
    // The write end stays open in this process, so a blocking read of the drained pipe would wait
    // for ever; non-blocking, it returns -1 and ends the loop in consoleText().
    fcntl(global.consolePipe[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    close(global.consolePipe[0]);
    close(global.consolePipe[1]);
    global.consolePipe[0] = global.consolePipe[1] = -1;
    std::filesystem::remove_all(root_);
  }

  // Drains the pipe, so a call returns what was written since the previous call. The loop over bad
  // addresses relies on this.
  std::string consoleText() {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(global.consolePipe[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    return text;
  }

  std::string dumpfile() { return fileText(get_otkdb_dir() + "dumpfile"); }
  std::string requestsFile() { return root_ + "/requests"; }

  // The texts are copied without a length check, so they must fit the fields of GeneralId. The
  // stamp is not set here: for an update the generation comes from the client's own list.
  static GeneralId job(const char *ip, const char *op) {
    GeneralId id;
    std::strcpy(id.name, "agent");
    std::strcpy(id.ip, ip);
    std::strcpy(id.passwd, "secret");
    std::strcpy(id.op, op);
    return id;
  }

  // One exchange with a fresh client.
  int exchange(IpxConnect &client, GeneralId &id) {
    // group_cmd() comes first because it builds client.command and enters the agent in
    // knownAgents; connect_request() then does the exchange, stores the reply and puts its
    // generation into id.stamp.
    client.group_cmd(id);
    return client.connect_request(id);
  }

  std::string root_;
};

TEST_F(AgentClient, LoadThenUpdateSendTheExactRequestsAndKeepTheReply) {
  const char *ip = "127.0.22.1";
  ExportAgentProcess agent({"--address", ip, "--password", "secret", "--load", exportSample("network_load.exp"),
                            "--update", exportSample("network_update.exp"), "--requests", requestsFile()});
  ASSERT_TRUE(agent.ready());
  IpxConnect client;
  GeneralId first = job(ip, "load");
  EXPECT_EQ(exchange(client, first), ipx::kSuccess);
  EXPECT_STREQ(first.stamp, "42");
  EXPECT_EQ(dumpfile(), fileText(exportSample("network_load.exp")));
  EXPECT_EQ(consoleText(),
            "IPX Discover  : The responsed message is OK ! \n"
            "IPX Discover  : Receive from NetWare Export Agent Services finished\n");
  // The generation is remembered only once the reply was stored.
  EXPECT_FALSE(client.hasGeneration(first));
  // From here the update below gets its 42: group_cmd() takes the generation from the client's
  // entry for this agent, not from the job, which carries none.
  client.keepGeneration(first);

  GeneralId second = job(ip, "update");
  EXPECT_EQ(exchange(client, second), ipx::kSuccess);
  EXPECT_STREQ(second.stamp, "43");
  EXPECT_EQ(dumpfile(), fileText(exportSample("network_update.exp")));
  // Each request ends in CR, LF and a NUL. The first is 37 bytes and the second 40, hence the
  // explicit 77: without a length the string would end at the first NUL and the update would not
  // be compared.
  EXPECT_EQ(fileText(requestsFile()), std::string("load:topology data;none;1;0;secret\r\n\0"
                                                  "update:topology data;none;1;42;secret\r\n\0",
                                                  77));
  client.keepGeneration(second);
  ASSERT_EQ(client.knownAgents.size(), 1u);
  EXPECT_STREQ(client.knownAgents.front().stamp, "43");
}

TEST_F(AgentClient, ALoadForgetsTheGenerationUntilItIsKept) {
  IpxConnect client;
  GeneralId load = job("127.0.22.4", "load");
  client.group_cmd(load);
  EXPECT_FALSE(client.hasGeneration(load));
  std::strcpy(load.stamp, "41");
  client.keepGeneration(load);
  EXPECT_TRUE(client.hasGeneration(load));
  // A second load of the same agent clears the 41 kept above but reuses the entry, so the list
  // stays at one.
  GeneralId again = job("127.0.22.4", "load");
  client.group_cmd(again);
  EXPECT_FALSE(client.hasGeneration(again));
  EXPECT_EQ(client.knownAgents.size(), 1u);
  client.keepGeneration(load);
  client.forgetGeneration(load);
  EXPECT_FALSE(client.hasGeneration(load));
}

TEST_F(AgentClient, KeepsOneGenerationPerAgent) {
  IpxConnect client;
  GeneralId a = job("127.0.22.2", "load"), b = job("127.0.22.3", "load");
  client.group_cmd(a);
  client.group_cmd(b);
  // b was entered last, so back() is its entry. Both jobs have the same name and password, so
  // getting the 7 shows that the update picks its entry by address.
  std::strcpy(client.knownAgents.back().stamp, "7");
  GeneralId update = job("127.0.22.3", "update");
  // The command still carries the password given with the load, so the one in an update has no
  // effect.
  std::strcpy(update.passwd, "ignored");
  client.group_cmd(update);
  EXPECT_EQ(client.command, "update:topology data;none;1;7;secret");
  // An empty operation leaves the command built before it in place.
  GeneralId stop = job("127.0.22.3", "");
  client.group_cmd(stop);
  EXPECT_EQ(client.command, "update:topology data;none;1;7;secret");
}

struct ReplyCase {
  std::string name;
  std::string ip;
  std::vector<std::string> agentOptions;
  int result;
  std::string console;
  // Compared only for a successful exchange. Left empty, it says that the reply gives no
  // generation.
  std::string stamp = "";
};

void PrintTo(const ReplyCase &c, std::ostream *out) { *out << c.name; }

// AgentClient already brings testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class AgentReplies : public AgentClient, public testing::WithParamInterface<ReplyCase> {};

TEST_P(AgentReplies, AreClassifiedAfterTheirFirstLine) {
  const ReplyCase &c = GetParam();
  std::vector<std::string> options = {"--address", c.ip};
  options.insert(options.end(), c.agentOptions.begin(), c.agentOptions.end());
  ExportAgentProcess agent(options);
  ASSERT_TRUE(agent.ready());
  IpxConnect client;
  GeneralId id = job(c.ip.c_str(), "load");
  EXPECT_EQ(exchange(client, id), c.result);
  EXPECT_EQ(consoleText(), c.console);
  if (c.result == ipx::kSuccess) {
    EXPECT_EQ(id.stamp, c.stamp);
  }
}

// These two have to stay above kReplyCases, whose rows copy them: such objects are initialised in
// the order of their definition.
const std::string kOk = "IPX Discover  : The responsed message is OK ! \n";
const std::string kFinished = "IPX Discover  : Receive from NetWare Export Agent Services finished\n";

// The generation follows the seven characters of "~Kdata ". Closing after 9 bytes lets all of 42
// through, closing after 8 leaves "4", and both count as a success. Error 9 is not among the known
// codes, so that reply is taken as data. The reset after 870 bytes comes when the first line is
// already accepted, so the console has the OK text but not the finished text.
const ReplyCase kReplyCases[] = {
    {"no change", "127.0.22.10", {"--error", "1"}, 1,
     "IPX Discover  : No topology change since the last export\n"},
    {"database empty", "127.0.22.11", {"--error", "2"}, 1, "IPX Discover  : The NMS database is empty\n"},
    {"unknown error", "127.0.22.12", {"--error", "3"}, 1,
     "IPX Discover  : Unknown error occurred. Try again later\n"},
    {"invalid request", "127.0.22.13", {"--error", "4"}, -1, "IPX Discover  : The request is invalid\n"},
    {"wrong password", "127.0.22.14", {"--password", "other"}, -1, "IPX Discover  : The password is invalid\n"},
    {"database not available", "127.0.22.15", {"--error", "6"}, -1,
     "IPX Discover  : The NMS database is not avaliable\n"},
    {"version not supported", "127.0.22.16", {"--error", "7"}, -1,
     "IPX Discover  : No requested version is supported\n"},
    {"other error code is data", "127.0.22.17", {"--error", "9"}, 2, kOk + kFinished},
    {"error word alone in slow pieces", "127.0.22.18", {"--error", "1", "--chunk", "1", "--delay", "5"}, 1,
     "IPX Discover  : No topology change since the last export\n"},
    {"one byte at a time", "127.0.22.19",
     {"--load", exportSample("network_update.exp"), "--chunk", "1", "--delay", "0"}, 2, kOk + kFinished, "43"},
    {"agent closes at once", "127.0.22.20", {"--silent"}, -1,
     "IPX Discover  : No reply from the NetWare Export Services Agent !\n"},
    {"agent closes early", "127.0.22.21", {"--load", exportSample("network_load.exp"), "--close-after", "9"}, 2,
     kOk + kFinished, "42"},
    {"header cut within the generation", "127.0.22.22",
     {"--load", exportSample("network_load.exp"), "--close-after", "8"}, 2, kOk + kFinished, "4"},
    {"agent resets part-way", "127.0.22.25",
     {"--load", exportSample("network_load.exp"), "--reset-after", "870", "--chunk", "300", "--delay", "200"}, -1,
     kOk},
};

INSTANTIATE_TEST_SUITE_P(Agent, AgentReplies, testing::ValuesIn(kReplyCases));

TEST_F(AgentClient, CutsALongGenerationAndDropsSeparators) {
  const std::string reply = root_ + "/long_generation.exp";
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // agent starts. Of the 40 nines the client keeps 31.
  std::ofstream(reply) << "~Kdata " << std::string(40, '9') << ";\r 7 1996.01.31\n";
  ExportAgentProcess agent({"--address", "127.0.22.23", "--load", reply});
  ASSERT_TRUE(agent.ready());
  IpxConnect client;
  GeneralId id = job("127.0.22.23", "load");
  EXPECT_EQ(exchange(client, id), ipx::kSuccess);
  EXPECT_EQ(std::string(id.stamp), std::string(31, '9'));
  client.keepGeneration(id);
  GeneralId update = job("127.0.22.23", "update");
  client.group_cmd(update);
  EXPECT_EQ(client.command, "update:topology data;none;1;" + std::string(31, '9') + ";secret");
}

TEST_F(AgentClient, AReplyThatBreaksOffOrCannotBeSavedNamesTheCause) {
  const char *ip = "127.0.22.26";
  ExportAgentProcess agent({"--address", ip, "--load", exportSample("network_load.exp"), "--count", "2"});
  ASSERT_TRUE(agent.ready());
  IpxConnect client;
  GeneralId id = job(ip, "load");
  ASSERT_EQ(exchange(client, id), ipx::kSuccess);
  EXPECT_EQ(client.replyFailure, nullptr);
  // A disk with room for the first part of the reply only.
  rlimit room{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &room), 0);
  // Only the soft limit is lowered, so it can be raised again afterwards. With SIGXFSZ ignored, a
  // write past the limit fails with an error instead of ending the test process.
  const rlimit full{kFirstChunkSize, room.rlim_max};
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  const int result = exchange(client, id);
  // The limit goes back before the result is checked, since it applies to every file the process
  // writes, test output included.
  setrlimit(RLIMIT_FSIZE, &room);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, ipx::kFailure);
  EXPECT_STREQ(client.replyFailure, "the reply could not be saved");

  ExportAgentProcess resetting({"--address", "127.0.22.27", "--load", exportSample("network_load.exp"),
                                "--reset-after", "870", "--chunk", "300", "--delay", "100"});
  ASSERT_TRUE(resetting.ready());
  GeneralId cut = job("127.0.22.27", "load");
  EXPECT_EQ(exchange(client, cut), ipx::kFailure);
  EXPECT_STREQ(client.replyFailure, "the reply broke off");
}

TEST_F(AgentClient, RefusedConnectionIsAFailure) {
  IpxConnect client;
  GeneralId id = job("127.0.22.24", "load");
  EXPECT_EQ(exchange(client, id), ipx::kFailure);
  EXPECT_EQ(consoleText(), "IPX Discover  : Can't connect with the NetWare Export Services Agent!\n");
}

TEST_F(AgentClient, RefusesAnAddressThatIsNotADottedQuad) {
  // Three parts, a number above 255, a host name, a valid address with more text behind it, and
  // nothing at all. The client is new for each one, so replyFailure cannot stem from an earlier
  // address.
  for (const char *ip : {"127.0.22", "127.0.22.256", "localhost", "127.0.22.1/../../x", ""}) {
    IpxConnect client;
    GeneralId id = job(ip, "load");
    EXPECT_EQ(exchange(client, id), ipx::kFailure) << ip;
    EXPECT_EQ(consoleText(),
              "IPX Discover  : The IP address of the NetWare Export Services Agent is not valid !\n")
        << ip;
    EXPECT_STREQ(client.replyFailure, "the agent's IP address is not valid") << ip;
    EXPECT_FALSE(isDottedQuad(ip));
  }
  EXPECT_TRUE(isDottedQuad("127.0.22.1"));
}

}  // namespace
