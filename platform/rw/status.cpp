/*
 * Gives each named Status a constant text that callers can print and must not free.
 */
#include "rw/status.h"

namespace rw {

const char *describe(Status status) {
  switch (status) {
    case Status::kOk: return "done";
    case Status::kNotFound: return "key not found";
    case Status::kDuplicate: return "key already present";
    case Status::kBadArgument: return "bad argument";
    case Status::kClosed: return "tree already closed";
    case Status::kIoError: return "read or write failed";
    case Status::kCorrupt: return "corrupt block file";
    case Status::kTruncated: return "truncated block file";
    case Status::kMismatch: return "tree parameters differ from the file's";
    case Status::kFileFull: return "block file full";
  }
  // A value outside the cases, such as a number cast to Status, ends here, so the result is never
  // null.
  return "unknown status";
}

}  // namespace rw
