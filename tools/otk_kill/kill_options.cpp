#include "kill_options.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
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

// The bounds a number option takes.
struct NumberRange {
  unsigned long lowest;
  unsigned long highest;
};

constexpr NumberRange kRequestSeconds{0, kHighestRequestSeconds};
constexpr NumberRange kRequestMicroseconds{0, kHighestRequestMicroseconds};
constexpr NumberRange kTimeoutSeconds{kLowestTimeoutSeconds, kHighestTimeoutSeconds};
constexpr NumberRange kAgentVersion{0, kHighestAgentVersion};

// Digits only, up to `highest`: no sign, blank, base prefix or wrap-around,
// so that a typo never turns into another number (a start time of 0 means
// every request of the manager).
std::optional<unsigned long> whole_decimal(const char *value, unsigned long highest) {
  if (*value == '\0') return std::nullopt;
  unsigned long number = 0;
  for (const char *digit = value; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return std::nullopt;
    const unsigned long next = static_cast<unsigned long>(*digit - '0');
    if (number > (highest - next) / 10) return std::nullopt;
    number = number * 10 + next;
  }
  return number;
}

// The value of a number option; anything else prints the option's range and
// the usage and exits 1, before anything is sent.
unsigned long number_of(char letter, const char *value, NumberRange range) {
  const std::optional<unsigned long> number = whole_decimal(value, range.highest);
  if (number && *number >= range.lowest) return *number;
  say(kBadNumber, letter, range.lowest, range.highest);
  usage(kExitFailure);
}

void set_debug_level(const char *value) {
  tavix_debug = static_cast<int>(std::strtol(value, nullptr, 10));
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
      case 's':
        options.seconds = static_cast<long>(number_of('s', optarg, kRequestSeconds));
        options.seconds_given = true;
        break;
      case 't': options.timeout_seconds = static_cast<long>(number_of('t', optarg, kTimeoutSeconds)); break;
      case 'u':
        options.microseconds = static_cast<long>(number_of('u', optarg, kRequestMicroseconds));
        options.microseconds_given = true;
        break;
      case 'v':
        options.version = number_of('v', optarg, kAgentVersion);
        options.version_given = true;
        break;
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
