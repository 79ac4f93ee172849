// What request-kill tests and benchmarks run against: the test agent as a
// child process, and programs run with test copies of system files.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kill_harness {

// Started by the test, registered with rpcbind; stopped (and unregistered)
// when the object goes.
class KillAgent {
 public:
  // `arguments` are the agent's own (see kill_agent.cpp); unless told not
  // to, it records its kills in a file of its own.
  enum class Recording { On, Off };
  explicit KillAgent(std::vector<std::string> arguments, Recording recording = Recording::On);
  ~KillAgent();
  KillAgent(const KillAgent &) = delete;
  KillAgent &operator=(const KillAgent &) = delete;

  // A program number no test agent registers: test agents take theirs from
  // 0x40270000 to 0x40280fff.
  static constexpr unsigned long kUnregisteredProgram = 0x40370000UL;

  bool running() const { return program_ != 0; }
  unsigned long program() const { return program_; }
  // The kills received so far, one line each ("kill2 MANAGER VALUE",
  // "kill MANAGER SECONDS MICROSECONDS").
  std::vector<std::string> kills() const;

 private:
  pid_t pid_ = -1;
  unsigned long program_ = 0;
  std::string record_path_;
};

// One record of the platform's activity log.
struct Record {
  uint32_t seconds;
  uint32_t microseconds;
  uint32_t request;
  const char *address;  // dotted IPv4 address of the agent
  unsigned long program;
  uint32_t version = 10;
};

// The record's 32 bytes, laid out by hand from the log's format: 32-bit
// big-endian words, the address in network order, the unused words filled.
std::string activity_record_bytes(const Record &record);

// A file put in place under /etc for the run only.
struct EtcFile {
  std::string path;  // below /etc, such as "rpc" or "opt/QRVNtool/otk/otk.conf"
  std::string content;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs `argv` in a private mount and host-name namespace where /etc is an
// overlay holding `files`, an nsswitch.conf that answers host names and RPC
// programs from those files alone, and the host name "killtest". Nothing
// changes under the real /etc. `environment` entries ("NAME=value") are added.
RunResult run_with_etc(const std::vector<std::string> &argv, const std::vector<EtcFile> &files,
                       const std::vector<std::string> &environment = {});

// A test case's description as a test name: letters and digits, "_" for
// anything else.
std::string case_name(const char *description);

// Path of a program built in this tree, from the build directory.
std::string built_program(const std::string &relative_path);

}  // namespace kill_harness
