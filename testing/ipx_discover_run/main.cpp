// otk_ipx_discover_run: the discovery process without its window. It takes
// the agents from its arguments or from a file, runs the discovery
// process's own code on them as the forked process would, and writes the
// console lines to standard output. It ends with status 0 once no job is
// left, as the discovery process does.
//
//   otk_ipx_discover_run [-d level] name,ip,password[,date,time,period[,date,time]] ...
//   otk_ipx_discover_run [-d level] -f agents.txt
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "agent_list.h"
#include "common/catalog.h"
#include "global.h"
#include "scheduler_engine.h"

namespace {

constexpr const char *kUsage =
    "usage: otk_ipx_discover_run [-d level] name,ip,password[,date,time,period[,date,time]] ...\n"
    "       otk_ipx_discover_run [-d level] -f agents.txt\n";

// The password must not stay readable in the process's argument vector.
void blank_password(char *argument) {
  char *first = std::strchr(argument, ',');
  char *password = first != nullptr ? std::strchr(first + 1, ',') : nullptr;
  if (password == nullptr) return;
  ++password;
  char *end = std::strchr(password, ',');
  std::memset(password, ' ', end != nullptr ? static_cast<size_t>(end - password) : std::strlen(password));
}

int refuse(const char *what, const char *detail) {
  std::fprintf(stderr, "otk_ipx_discover_run: %s%s\n", what, detail);
  std::fputs(kUsage, stderr);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  otk::set_locale_and_bind_domains();
  std::vector<Server> servers;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if ((option == "-d" || option == "-f") && i + 1 >= argc) return refuse("missing value for ", argv[i]);
    if (option == "-d") {
      global.debugLevel = std::atoi(argv[++i]);
      continue;
    }
    if (option == "-f") {
      int bad_line = 0;
      std::optional<std::vector<Server>> listed = readAgentFile(argv[++i], &bad_line);
      if (!listed) return refuse(bad_line == 0 ? "cannot read " : "bad agent line in ", argv[i]);
      servers.insert(servers.end(), listed->begin(), listed->end());
      continue;
    }
    std::optional<Server> server = parseAgent(option);
    blank_password(argv[i]);
    if (!server) return refuse("bad agent ", "(name,ip,password[,date,time,period[,date,time]])");
    servers.push_back(*server);
  }
  if (servers.empty()) return refuse("no agent given", "");
  global.consolePipe[1] = STDOUT_FILENO;
  ipx_discover_main(servers);
  RunSchedulerLoop(geng);
  return 0;
}
