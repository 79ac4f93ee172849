/*
 * Decides, for the writes and commits it is asked about, whether that one is to fail on purpose.
 * Each of the three functions keeps its own counter for the life of the process, tied to one
 * environment variable that is read afresh on each call. Asking is what counts an event, so a
 * caller must ask once per event.
 */
#include "fault_injection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace otkdb {
namespace {

constexpr const char *kFailWriteVariable = "OTK_DB_FAIL_WRITE";
constexpr const char *kRefuseWriteVariable = "OTK_DB_REFUSE_WRITE";
constexpr const char *kFailCommitVariable = "OTK_DB_FAIL_COMMIT";
constexpr const char *kReportVariable = "OTK_DB_FAULT_REPORT";

// Counts the events of one kind for the value its variable has now.
class FaultCounter {
 public:
  FaultCounter(const char *variable, const char *kind) : variable_(variable), kind_(kind) {}

  bool fires() {
    const char *value = std::getenv(variable_);
    if (!value || !*value) return false;
    if (setting_ != value) {
      setting_ = value;
      count_ = 0;
    }
    long target = std::strtol(value, nullptr, 10);
    // Equality makes a setting fire once: with "3" the first two calls give false, the third true,
    // the fourth false again. A target of 0, which text without a number also yields, is not met,
    // since the count is already 1 here.
    if (++count_ != target) return false;
    report();
    return true;
  }

 private:
  void report() const {
    const char *path = std::getenv(kReportVariable);
    if (!path || !*path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[64];
    int length = std::snprintf(line, sizeof line, "%s %ld\n", kind_, count_);
    (void)!write(fd, line, static_cast<std::size_t>(length));
    close(fd);
  }

  const char *variable_;
  const char *kind_;
  std::string setting_;
  long count_ = 0;
};

}  // namespace

bool injected_write_failure() {
  static FaultCounter writes(kFailWriteVariable, "write");
  return writes.fires();
}

bool injected_write_refusal() {
  static FaultCounter refusals(kRefuseWriteVariable, "refusal");
  return refusals.fires();
}

bool injected_commit_failure() {
  static FaultCounter commits(kFailCommitVariable, "commit");
  return commits.fires();
}

}  // namespace otkdb
