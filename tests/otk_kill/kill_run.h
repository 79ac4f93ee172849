// Running otk_kill as its users do, with test copies of the files it reads.
#pragma once

#include <string>
#include <vector>

#include "kill_harness.h"

namespace kill_test {

using Strings = std::vector<std::string>;

// The usage text, byte for byte.
inline const std::string kUsage =
    "\tUsage: otk_kill -A /* kill all requests started from local host */\n"
    "\t                -a <agent name>\n"
    "\t                -d <debug level>\n"
    "\t                -h <agent host name>\n"
    "\t                -m <manager host name>\n"
    "\t                -s <request timestamp (seconds)>\n"
    "\t                -t <RPC-timeout> \n"
    "\t                -v <agent RPC version number>\n"
    "\t                -u <request timestamp (microseconds)>\n";

// Host names of the test agents' loopback addresses.
inline const std::string kHosts =
    "127.0.0.1 localhost\n"
    "127.0.27.31 agenthost31\n"
    "127.0.27.32 agenthost32\n"
    "127.0.27.33 agenthost33\n"
    "127.0.27.34 agenthost34\n"
    "127.0.27.35 agenthost35\n"
    "127.0.27.36 agenthost36\n"
    "127.0.27.37 agenthost37\n"
    "127.0.27.38 agenthost38\n"
    "127.0.27.39 agenthost39\n"
    "127.0.27.41 agenthost41\n";

// otk_kill with `arguments`, /etc/hosts as above, and `files` under /etc;
// the host-name look-up of all mode reads the same hosts file.
inline kill_harness::RunResult run_otk_kill(const Strings &arguments,
                                            std::vector<kill_harness::EtcFile> files = {}) {
  Strings argv{kill_harness::built_program("tools/otk_kill/otk_kill")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  files.push_back({"hosts", kHosts});
  return kill_harness::run_with_etc(argv, files, {"OTK_HOSTS_FILE=/etc/hosts"});
}

// An /etc/rpc naming one program.
inline kill_harness::EtcFile rpc_file(const std::string &name, unsigned long program) {
  return {"rpc", name + " " + std::to_string(program) + " " + name + "-alias\n"};
}

}  // namespace kill_test
