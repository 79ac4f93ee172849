/*
 * Reads the command line as pairs of option and value, filling the global settings and one server
 * record. The record reaches the server list only at "-p", so the name and address options have to
 * come before it. Arguments that run out earlier give Continue with no server added.
 */
#include "options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

#include "common/catalog.h"
#include "messages.h"

namespace {

constexpr int kLoudestAnnouncedLevel = 2;

// strtol saturates on overflow and the result is then capped to int. The caller has checked that
// the first character is a digit, so the level is never negative; "12x" gives 12.
int debugLevelOf(const char *value) {
  const long level = std::strtol(value, nullptr, 10);
  return level > INT_MAX ? INT_MAX : static_cast<int>(level);
}

}  // namespace

OptionWalk walkOptions(int argc, char **argv, GlobalVars &vars, ServerList &servers) {
  vars.debugLevel = 0;
  vars.addConnections = 1;
  auto record = std::make_unique<Server>();
  for (int i = 1; i < argc; i += 2) {
    const char *option = argv[i];
    if (i + 1 >= argc || option[0] == '\0') return OptionWalk::Usage;
    char *value = argv[i + 1];
    switch (option[1]) {
      case 'd':
        if (!std::isdigit(static_cast<unsigned char>(value[0]))) return OptionWalk::Usage;
        vars.debugLevel = debugLevelOf(value);
        if (vars.debugLevel >= 1 && vars.debugLevel <= kLoudestAnnouncedLevel)
          std::fprintf(stderr, ipx::text::kDebuggingOn, vars.debugLevel);
        break;
      case 'n':
        if (!copyServerField(record->name, sizeof record->name, value)) return OptionWalk::Usage;
        break;
      case 'i':
        if (!copyServerField(record->ip, sizeof record->ip, value)) return OptionWalk::Usage;
        break;
      case 'p': {
        const bool fits = copyServerField(record->passwd, sizeof record->passwd, value) &&
                          copyServerField(record->confirm, sizeof record->confirm, value);
        // Done before the result is tested, so that a password that did not fit is blanked too.
        std::memset(value, 0, std::strlen(value));
        if (!fits) return OptionWalk::Usage;
        // record is null after the move, so the walk must not go on to another option.
        servers.push_back(std::move(record));
        return OptionWalk::Continue;
      }
      default:
        return OptionWalk::Usage;
    }
  }
  return OptionWalk::Continue;
}

void usage() {
  for (const char *line : ipx::text::kUsageLines) std::fputs(dgettext(otk::kMessagesDomain, line), stderr);
}
