/*
 * Reads the command line into a KillOptions and then refuses combinations that do not fit the
 * chosen mode. The two steps are separate because "-A" may stand anywhere among the options, so
 * the mode is known only after the last one is read. The *_given flags record that an option was
 * present, which its value alone cannot show. A refusal does not return to the caller.
 */
#include "kill_options.h"

#include <cstdio>
#include <cstdlib>
#include <tavix.h>
#include <unistd.h>

#include "kill_messages.h"
#include "output.h"

namespace otk_kill {

namespace {

// A colon marks a letter that takes a value; only "A" stands alone.
constexpr const char *kOptionString = "Aa:d:h:m:s:t:u:v:";

// A name longer than its field would name something else once cut: refused.
std::string checked_name(const char *value) {
  std::string name(value);
  // A name of 31 characters passes, one of 32 is refused.
  if (name.size() > kNameMax) usage(kExitFailure);
  return name;
}

// Reading stops at the first character that is not a digit: "30s" gives 30, and "abc" gives 0
// without an error.
long decimal(const char *value) { return std::strtol(value, nullptr, 10); }

void set_debug_level(const char *value) {
  tavix_debug = static_cast<int>(decimal(value));
  // Unbuffered output shows each message at once, in step with what goes to stderr.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}

// A check that failed: its message, then the usage.
[[noreturn]] void refuse(const char *message) {
  say_text(message);
  usage(kExitFailure);
}

void check_single_mode(const KillOptions &options) {
  if (options.agent_name.empty()) refuse(kNoAgentName);
  if (options.agent_host.empty()) refuse(kNoAgentHost);
  if (options.manager_host.empty()) refuse(kNoManagerHost);
  // Unequal flags mean that one half of the timestamp is missing.
  if (options.seconds_given != options.microseconds_given) refuse(kBothTimeOptions);
}

void check_all_mode(const KillOptions &options) {
  // The name tests look at content, so an empty value such as -a "" counts as not given.
  if (!options.agent_name.empty()) refuse(kAllWithAgentName);
  if (!options.agent_host.empty()) refuse(kAllWithAgentHost);
  if (!options.manager_host.empty()) refuse(kAllWithManagerHost);
  if (options.seconds_given || options.microseconds_given) refuse(kAllWithTimestamp);
  if (options.version_given) refuse(kAllWithVersion);
}

}  // namespace

KillOptions read_options(int argc, char **argv) {
  KillOptions options;
  int letter;
  while ((letter = getopt(argc, argv, kOptionString)) != -1) {
    switch (letter) {
      case 'A': options.all_mode = true; break;
      case 'a': options.agent_name = checked_name(optarg); break;
      case 'd': set_debug_level(optarg); break;
      case 'h': options.agent_host = checked_name(optarg); break;
      case 'm': options.manager_host = checked_name(optarg); break;
      case 's': options.seconds = decimal(optarg); options.seconds_given = true; break;
      case 't': options.timeout_seconds = decimal(optarg); break;
      case 'u': options.microseconds = decimal(optarg); options.microseconds_given = true; break;
      case 'v': options.version = std::strtoul(optarg, nullptr, 10); options.version_given = true; break;
      default: usage(kExitFailure);
    }
  }
  return options;
}

void check_options(const KillOptions &options) {
  if (options.all_mode)
    check_all_mode(options);
  else
    check_single_mode(options);
}

}  // namespace otk_kill
