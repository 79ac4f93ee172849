// otk_kill -A over an activity log of 10,000 requests on the test agent,
// beside a plain loop of the same ONC RPC calls on one connection. Prints
// the best of a few rounds of each and their ratio; the tool's fixed wait
// after the kills is taken off its time.
#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <rpc/rpc.h>
#include <rpc/pmap_prot.h>
#include <string>
#include <unistd.h>

#include "kill_harness.h"
#include "tavix_rpc.h"

namespace {

// Requests are numbered 0 to 9999, both in the loop's calls and in the log records.
constexpr unsigned kRequests = 10000;
constexpr int kRounds = 3;
constexpr double kToolWaitSeconds = 5.0;
constexpr const char *kAgentAddress = "127.0.27.50";
// The limit for one call, so a stalled agent ends a round instead of hanging it.
constexpr timeval kTimeout{30, 0};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns null when no connection can be made. RPC_ANYSOCK lets the library open the socket
// itself, and clnt_destroy then closes it. The zero sizes pick the default buffers.
CLIENT *tcp_client(unsigned short port, unsigned long program, unsigned long version) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, kAgentAddress, &address.sin_addr);
  int socket = RPC_ANYSOCK;
  return clnttcp_create(&address, program, version, &socket, 0, 0);
}

// The agent's port from rpcbind, then every kill on one client handle.
double plain_loop(unsigned long program) {
  // The clock starts before the port lookup, so both connections count, as the tool has to find
  // the agent too.
  const Clock::time_point start = Clock::now();
  CLIENT *rpcbind = tcp_client(PMAPPORT, PMAPPROG, PMAPVERS);
  if (rpcbind == nullptr) return -1;
  // Version 10 over TCP is looked up; the last field is the port, which a lookup does not use.
  pmap query{program, 10, IPPROTO_TCP, 0};
  u_long port = 0;
  clnt_call(rpcbind, PMAPPROC_GETPORT, reinterpret_cast<xdrproc_t>(xdr_pmap), reinterpret_cast<caddr_t>(&query),
            reinterpret_cast<xdrproc_t>(xdr_u_long), reinterpret_cast<caddr_t>(&port), kTimeout);
  clnt_destroy(rpcbind);
  CLIENT *agent = tcp_client(static_cast<unsigned short>(port), program, 10);
  if (agent == nullptr) return -1;
  char manager[] = "killtest";
  for (unsigned i = 0; i < kRequests; ++i) {
    tavix_kill2_args args{manager, i};
    int status = 0;
    // Only a call that fails to complete ends the loop; the status the agent sends back has no
    // effect on the timing.
    if (clnt_call(agent, TAVIX_PROC_KILL_REQUEST2, reinterpret_cast<xdrproc_t>(xdr_tavix_kill2_args),
                  reinterpret_cast<caddr_t>(&args), reinterpret_cast<xdrproc_t>(xdr_tavix_kill_status),
                  reinterpret_cast<caddr_t>(&status), kTimeout) != RPC_SUCCESS)
      return -1;
  }
  clnt_destroy(agent);
  return seconds_since(start);
}

double tool_run(unsigned long program, const std::string &dir) {
  const std::string log = dir + "/activity.log";
  {
    // Opening the stream truncates the log, so every round starts from the same 10,000 records.
    // The inner block closes it, which flushes the records before the tool starts.
    std::ofstream out(log, std::ios::binary);
    for (unsigned i = 0; i < kRequests; ++i)
      out << kill_harness::activity_record_bytes({1700000000, i, i, kAgentAddress, program});
  }
  const Clock::time_point start = Clock::now();
  // The tool gets its own hosts and configuration files, which give the agent's address a name and
  // point the tool at the log just written.
  const kill_harness::RunResult run = kill_harness::run_with_etc(
      {kill_harness::built_program("tools/otk_kill/otk_kill"), "-A"},
      {{"hosts", "127.0.0.1 localhost\n" + std::string(kAgentAddress) + " benchagent\n"},
       {"opt/QRVNtool/otk/otk.conf", "activity-log " + log + "\n"}},
      {"OTK_HOSTS_FILE=/etc/hosts"});
  const double elapsed = seconds_since(start);
  if (run.status != 0) {
    std::fprintf(stderr, "otk_kill failed (%d): %s%s\n", run.status, run.out.c_str(), run.err.c_str());
    return -1;
  }
  // A run of 5.8 s counts as 0.8 s. The constant has to match the tool's real wait, or the ratio
  // shifts.
  return elapsed - kToolWaitSeconds;
}

}  // namespace

int main() {
  char dir[] = "/tmp/otk_kill_bench.XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  // The same path that tool_run builds from the directory, so the agent and the tool work on one
  // log.
  const std::string log = std::string(dir) + "/activity.log";
  kill_harness::KillAgent agent({"--address", kAgentAddress, "--empty-log", log},
                                kill_harness::KillAgent::Recording::Off);
  if (!agent.running()) {
    std::fprintf(stderr, "the test agent did not start (is rpcbind running?)\n");
    return 1;
  }
  double plain = 0;
  double tool = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double plain_round = plain_loop(agent.program());
    const double tool_round = tool_run(agent.program(), dir);
    // Catches the -1 of a failed round, and also a time of zero or less, which would spoil the
    // ratio.
    if (plain_round <= 0 || tool_round <= 0) return 1;
    // The first round sets the value; taking the minimum with the initial 0 would leave it at 0.
    plain = round == 0 ? plain_round : std::min(plain, plain_round);
    tool = round == 0 ? tool_round : std::min(tool, tool_round);
  }
  std::filesystem::remove_all(dir);
  std::printf("requests                      %u (best of %d rounds)\n", kRequests, kRounds);
  // Seconds become microseconds per call: 0.5 s over 10,000 calls is 50 us.
  std::printf("plain loop of RPC calls       %.3f s (%.1f us a call)\n", plain, plain * 1e6 / kRequests);
  std::printf("otk_kill -A, less its %.0f s wait %.3f s (%.1f us a request)\n", kToolWaitSeconds, tool,
              tool * 1e6 / kRequests);
  std::printf("ratio                         %.2f\n", tool / plain);
  return 0;
}
