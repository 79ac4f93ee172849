// A management agent for tests: serves the request-kill procedures over ONC
// RPC on one loopback address, records every kill it receives, and answers
// as the test tells it. It registers with rpcbind under the first free
// program number from its base, prints "program N" once it serves, and
// unregisters when terminated (or when the test that started it dies).
//
//   kill_agent [--address A] [--version V] [--program-base N] [--no-kill2]
//              [--answers ok|late|nosuch|error:N[,...]] [--late-ms N]
//              [--record FILE] [--empty-log FILE]
//
// The answers are used one per kill in order, the last one for all that
// follow: "late" answers success after --late-ms, "nosuch" that there is no
// such request, "error:N" the error code N.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <rpc/rpc.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tavix_rpc.h"

namespace {

constexpr int kNoSuchRequest = 62;
// Test agents take their numbers from here on (see kill_harness.h).
constexpr unsigned long kFirstProgram = 0x40270000UL;
constexpr unsigned long kProgramsToTry = 4096;

struct Answer {
  bool late = false;
  int status = 0;
};

struct AgentSettings {
  std::string address = "127.0.0.1";
  unsigned long version = 10;
  unsigned long program_base = 0;
  bool no_kill2 = false;
  std::vector<Answer> answers{Answer{}};
  unsigned late_ms = 1500;
  std::string record_path;
  std::string empty_log_path;
};

AgentSettings settings;
size_t answers_used = 0;
volatile sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

bool parse_answer(const std::string &word, Answer &answer) {
  if (word == "ok") return true;
  if (word == "late") {
    answer.late = true;
    return true;
  }
  if (word == "nosuch") {
    answer.status = kNoSuchRequest;
    return true;
  }
  if (word.rfind("error:", 0) != 0) return false;
  answer.status = std::atoi(word.c_str() + 6);
  return true;
}

bool parse_answers(const std::string &list) {
  settings.answers.clear();
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    Answer answer;
    if (!parse_answer(list.substr(start, comma - start), answer)) return false;
    settings.answers.push_back(answer);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool parse_settings(int argc, char **argv) {
  settings.program_base = kFirstProgram + (static_cast<unsigned long>(getpid()) % 0x1000UL) * 0x10UL;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--no-kill2") {
      settings.no_kill2 = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (option == "--address") settings.address = value;
    else if (option == "--version") settings.version = std::strtoul(value.c_str(), nullptr, 0);
    else if (option == "--program-base") settings.program_base = std::strtoul(value.c_str(), nullptr, 0);
    else if (option == "--late-ms") settings.late_ms = static_cast<unsigned>(std::atoi(value.c_str()));
    else if (option == "--record") settings.record_path = value;
    else if (option == "--empty-log") settings.empty_log_path = value;
    else if (option == "--answers") {
      if (!parse_answers(value)) return false;
    } else return false;
  }
  return true;
}

void record(const std::string &line) {
  if (settings.record_path.empty()) return;
  const int fd = open(settings.record_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) std::perror("kill_agent: record");
  close(fd);
}

// The status this kill is answered with, after the delay it is told to take.
int next_answer() {
  const Answer &answer = settings.answers[std::min(answers_used, settings.answers.size() - 1)];
  ++answers_used;
  if (answer.late) usleep(settings.late_ms * 1000U);
  if (answer.status == 0 && !settings.empty_log_path.empty()) truncate(settings.empty_log_path.c_str(), 0);
  return answer.status;
}

template <typename Args>
bool take_args(SVCXPRT *transport, xdrproc_t decode, Args &args) {
  std::memset(&args, 0, sizeof args);
  if (svc_getargs(transport, decode, reinterpret_cast<caddr_t>(&args))) return true;
  svcerr_decode(transport);
  return false;
}

void reply(SVCXPRT *transport, int status) {
  svc_sendreply(transport, reinterpret_cast<xdrproc_t>(xdr_tavix_kill_status), reinterpret_cast<caddr_t>(&status));
}

void serve_kill(SVCXPRT *transport) {
  const auto decode = reinterpret_cast<xdrproc_t>(xdr_tavix_kill_args);
  tavix_kill_args args;
  if (!take_args(transport, decode, args)) return;
  record("kill " + std::string(args.manager_host) + " " + std::to_string(args.started.seconds) + " " +
         std::to_string(args.started.microseconds));
  reply(transport, next_answer());
  svc_freeargs(transport, decode, reinterpret_cast<caddr_t>(&args));
}

void serve_kill2(SVCXPRT *transport) {
  const auto decode = reinterpret_cast<xdrproc_t>(xdr_tavix_kill2_args);
  tavix_kill2_args args;
  if (!take_args(transport, decode, args)) return;
  record("kill2 " + std::string(args.manager_host) + " " + std::to_string(args.request));
  reply(transport, next_answer());
  svc_freeargs(transport, decode, reinterpret_cast<caddr_t>(&args));
}

void dispatch(svc_req *request, SVCXPRT *transport) {
  switch (request->rq_proc) {
    case NULLPROC:
      svc_sendreply(transport, reinterpret_cast<xdrproc_t>(reinterpret_cast<void (*)()>(xdr_void)), nullptr);
      return;
    case TAVIX_PROC_KILL_REQUEST:
      serve_kill(transport);
      return;
    case TAVIX_PROC_KILL_REQUEST2:
      if (settings.no_kill2) break;
      serve_kill2(transport);
      return;
    default:
      break;
  }
  svcerr_noproc(transport);
}

int listening_socket() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (inet_pton(AF_INET, settings.address.c_str(), &address.sin_addr) != 1) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && listen(fd, 64) == 0) return fd;
  close(fd);
  return -1;
}

// The first program number from the base that rpcbind lets us have.
unsigned long register_program(SVCXPRT *transport) {
  netconfig *tcp = getnetconfigent("tcp");
  if (tcp == nullptr) return 0;
  unsigned long program = 0;
  for (unsigned long candidate = settings.program_base; candidate < settings.program_base + kProgramsToTry;
       ++candidate) {
    if (svc_reg(transport, candidate, settings.version, dispatch, tcp)) {
      program = candidate;
      break;
    }
  }
  freenetconfigent(tcp);
  return program;
}

void serve_until_stopped() {
  while (!stop_requested) {
    const int ready = poll(svc_pollfd, static_cast<nfds_t>(svc_max_pollfd), 100);
    if (ready > 0) svc_getreq_poll(svc_pollfd, ready);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (!parse_settings(argc, argv)) {
    std::fprintf(stderr, "kill_agent: bad arguments\n");
    return 2;
  }
  std::signal(SIGTERM, request_stop);
  std::signal(SIGINT, request_stop);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The test that started us may have gone before we asked to follow it.
  if (getppid() == 1) return 1;
  std::signal(SIGPIPE, SIG_IGN);
  const int fd = listening_socket();
  SVCXPRT *transport = fd < 0 ? nullptr : svc_vc_create(fd, 0, 0);
  if (transport == nullptr) {
    std::fprintf(stderr, "kill_agent: cannot listen on %s\n", settings.address.c_str());
    return 1;
  }
  const unsigned long program = register_program(transport);
  if (program == 0) {
    std::fprintf(stderr, "kill_agent: no program number free with rpcbind\n");
    svc_destroy(transport);
    return 1;
  }
  std::printf("program %lu\n", program);
  std::fflush(stdout);
  serve_until_stopped();
  svc_unreg(program, settings.version);
  svc_destroy(transport);
  return 0;
}
