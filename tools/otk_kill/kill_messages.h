// Every text otk_kill prints. Formats are looked up in the messages
// catalogue before they are filled in.
#pragma once

namespace otk_kill {

// Usage, one line per option.
inline constexpr const char *kUsageLines[] = {
    "\tUsage: otk_kill -A /* kill all requests started from local host */\n",
    "\t                -a <agent name>\n",
    "\t                -d <debug level>\n",
    "\t                -h <agent host name>\n",
    "\t                -m <manager host name>\n",
    "\t                -s <request timestamp (seconds)>\n",
    "\t                -t <RPC-timeout> \n",
    "\t                -v <agent RPC version number>\n",
    "\t                -u <request timestamp (microseconds)>\n",
};

// Option checks.
inline constexpr const char *kNoAgentName = "\tNo agent name\n";
inline constexpr const char *kNoAgentHost = "\tNo agent host\n";
inline constexpr const char *kNoManagerHost = "\tNo manager host\n";
inline constexpr const char *kBothTimeOptions = "\tBoth the \"-s\" and \"-u\" options must be specified\n";
inline constexpr const char *kAllWithAgentName = "\tCannot specify \"-A\" option and agent name\n";
inline constexpr const char *kAllWithAgentHost = "\tCannot specify \"-A\" option and agent host\n";
inline constexpr const char *kAllWithManagerHost = "\tCannot specify \"-A\" option and manager host\n";
inline constexpr const char *kAllWithTimestamp = "\tCannot specify \"-A\" option and timestamp\n";
inline constexpr const char *kAllWithVersion = "\tCannot specify \"-A\" option and \"-v\" option\n";
inline constexpr const char *kBadNumber = "\tThe \"-%c\" option takes a whole decimal number from %lu to %lu\n";

// Single mode.
inline constexpr const char *kUnknownAgent = "\tUnknown agent: %s\n";
// Both arguments must be int, while KillOptions holds the two times as long.
inline constexpr const char *kKillingRequest = "\tkilling request, request_time: %d %d\n";
inline constexpr const char *kCannotKillRequests = "\tCannot kill request(s): %s\n";
inline constexpr const char *kKilledRequests = "\tKilled request(s) successfully\n";

// All mode: the activity log.
inline constexpr const char *kCannotBuildRequestList = "\tCannot build request list: %s\n";
// Takes the keyword, the configuration file and the default path, in that order. It is a notice
// only; the run goes on with the default.
inline constexpr const char *kUsingDefaultLog =
    "\tCannot find \"%s\" in \"%s\"; using default activity logfile: \"%s\"\n";
inline constexpr const char *kCannotOpen = "\tCannot open %s\n";
// The process id must be passed as long to match %ld.
inline constexpr const char *kLogLocked = "\tCannot lock %s: locked by process %ld\n";
// The second %s is the strerror() text.
inline constexpr const char *kCannotLock = "\tCannot lock %s: %s\n";
// Goes to say_system_error(), as kSysinfo does, and not to say() like the formats around it.
inline constexpr const char *kNoMemory = "No memory";
inline constexpr const char *kErrorReading = "\tError reading %s\n";
// Means that the log's last piece was shorter than one record.
inline constexpr const char *kCorruptedLog = "\t%s is currupted\n";

// All mode: the kills.
inline constexpr const char *kCannotBuildKilledList = "\tCannot build killed activity list: %s\n";
inline constexpr const char *kSysinfo = "sysinfo";
// Shows the dotted address, since the name is just what could not be found.
inline constexpr const char *kUnknownHost = "otk_cmd: unknown host: %s\n";
// Appears only with a debug level above 0.
inline constexpr const char *kAlreadyKilled = "already killed\n";
// Follows the first time-out of a request; the second prints kGivingUp.
inline constexpr const char *kRetrying = "\tTimed out killing request: retrying ...\n";
inline constexpr const char *kGivingUp = "\tCannot kill request: %s, giving up.\n";
// Not used when the agent reports that there is no such request.
inline constexpr const char *kCannotKillRequest = "\tCannot kill request: %s\n";
// The request itself has been killed by then; only remembering it failed.
inline constexpr const char *kCannotAppendKilled = "Cannot append killed activity to kill list: %s\n";
// Also printed after every kill has succeeded, if the log still has content when the wait is over.
inline constexpr const char *kCouldNotKillAll = "\tCouldn't kill all requests\n";
// A missing log ends with this text too.
inline constexpr const char *kKilledAll = "\tKilled all requests\n";

}  // namespace otk_kill
