// The values otk_kill works with, and its result scales: the library's calls
// return non-zero for success, the program's exit statuses are 0 and 1, or a
// library error code in single mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace otk_kill {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
// Highest exit status a library error code can be passed on as.
inline constexpr int kHighestExitStatus = 255;

// Any non-zero result of the library counts as success in single mode; all
// mode takes only this one.
inline constexpr int kKillSucceeded = 1;

inline constexpr unsigned long kDefaultAgentVersion = 10;
inline constexpr long kDefaultTimeoutSeconds = 30;

// The ranges of the number options, from what a kill carries: the start
// time as 32-bit signed seconds and microseconds, the version as RPC's
// 32-bit unsigned number; the RPC layer counts a time-out in milliseconds
// held in an int.
inline constexpr unsigned long kHighestRequestSeconds = std::numeric_limits<int32_t>::max();
inline constexpr unsigned long kHighestRequestMicroseconds = 999999;
inline constexpr unsigned long kLowestTimeoutSeconds = 1;
inline constexpr unsigned long kHighestTimeoutSeconds = std::numeric_limits<int>::max() / 1000;
inline constexpr unsigned long kHighestAgentVersion = std::numeric_limits<uint32_t>::max();
inline constexpr size_t kNameMax = 31;
inline constexpr size_t kLocalHostNameMax = 128;
// How long all mode waits for the platform to empty the log after the kills.
inline constexpr unsigned kSettleSeconds = 5;

inline constexpr const char *activity_log_keyword = "activity-log";
inline constexpr const char *default_activity_log = "/var/opt/QRVNtool/otk/activity.log";
inline constexpr size_t kActivityRecordSize = 32;

}  // namespace otk_kill
