// Result scale of the layout assistant's operations.
#pragma once

constexpr int kVmrOk = 0;
// Nothing done (an empty view, a name not found) or a warning.
constexpr int kVmrNothingDone = 1;
constexpr int kVmrFailed = 2;
// An object could not be created.
constexpr int kVmrNoResource = 3;
// A bad argument, or a node the layout library refused.
constexpr int kVmrBadArgument = 4;

// Exit status of a batch layout that failed.
constexpr int kVmrBatchFailedStatus = 2;
