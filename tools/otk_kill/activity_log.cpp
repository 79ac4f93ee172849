/*
 * Turns the platform's activity log into a list of decoded records. build_kill_list() settles the
 * path, opens and locks the log, and lets read_activity_records() decode one fixed-size piece
 * after another until the end of the file. Each record is allocated on its own and passes to the
 * list once its append has succeeded. After a failure the records read so far stay in the list, so
 * the caller must go by the result and not by the list's content.
 */
#include "activity_log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>

#include "common/safe_file.h"
#include "kill_constants.h"
#include "kill_messages.h"
#include "output.h"
#include "signals_blocked.h"

namespace otk_kill {

namespace {

uint32_t word_at(const unsigned char *bytes, size_t offset) {
  uint32_t word;
  // Copying avoids a misaligned read, as `bytes` need not lie on a word boundary. The bytes 0, 0,
  // 1, 2 give 258.
  std::memcpy(&word, bytes + offset, sizeof word);
  return ntohl(word);
}

// Reads up to `size` bytes, short only at the end of the file; -1 on error.
ssize_t read_fully(int fd, unsigned char *buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, buffer + got, size - got);
    if (n == 0) break;
    // A read interrupted by a signal before it got any bytes is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

flock whole_file(short type) {
  // l_start and l_len stay 0; a length of 0 reaches to the end of the file, however far it grows.
  flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

// The platform's writers take write locks on the log; our read lock keeps
// them out while we read, and we give up when one of them holds the log.
bool lock_for_reading(int fd, const std::string &path) {
  flock probe = whole_file(F_RDLCK);
  // F_GETLK overwrites `probe`: with F_UNLCK when the lock could be had, otherwise with the
  // conflicting lock, whose process id goes into the message.
  if (fcntl(fd, F_GETLK, &probe) == -1) {
    say_on_stderr(kCannotLock, path.c_str(), std::strerror(errno));
    return false;
  }
  if (probe.l_type != F_UNLCK) {
    say_on_stderr(kLogLocked, path.c_str(), static_cast<long>(probe.l_pid));
    return false;
  }
  flock lock = whole_file(F_RDLCK);
  // F_SETLK does not wait. A writer that takes its lock after the probe makes this call fail, so
  // the result has to be checked as well.
  if (fcntl(fd, F_SETLK, &lock) == -1) {
    say_on_stderr(kCannotLock, path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

void unlock(int fd) {
  flock lock = whole_file(F_UNLCK);
  fcntl(fd, F_SETLK, &lock);
}

std::string configured_log_path() {
  if (std::optional<std::string> path = TavixObject::lookup(activity_log_keyword)) return *path;
  say_on_stderr(kUsingDefaultLog, activity_log_keyword, kTavixConfigFile, default_activity_log);
  return default_activity_log;
}

}  // namespace

void free_activity(void *record) { delete static_cast<Tavix_activity *>(record); }

Tavix_activity decode_activity(const unsigned char *bytes) {
  Tavix_activity record;
  record.reserved0 = word_at(bytes, 0);
  record.start_seconds = static_cast<int32_t>(word_at(bytes, 4));
  record.start_microseconds = static_cast<int32_t>(word_at(bytes, 8));
  record.request = word_at(bytes, 12);
  record.reserved16 = word_at(bytes, 16);
  // Copied without conversion: in_addr keeps network byte order, which inet_ntop() expects. The
  // other fields become host numbers.
  std::memcpy(&record.agent_address, bytes + 20, sizeof record.agent_address);
  record.program = word_at(bytes, 24);
  record.version = word_at(bytes, 28);
  return record;
}

bool read_activity_records(int fd, TavixList &activity_list, const std::string &path) {
  unsigned char bytes[kActivityRecordSize];
  for (;;) {
    const ssize_t got = read_fully(fd, bytes, sizeof bytes);
    if (got == 0) return true;
    if (got < 0) {
      say(kErrorReading, path.c_str());
      return false;
    }
    // A log of 70 bytes gives two records and then a piece of 6 bytes, which ends up here.
    if (static_cast<size_t>(got) < sizeof bytes) {
      say(kCorruptedLog, path.c_str());
      return false;
    }
    std::unique_ptr<Tavix_activity> record(new (std::nothrow) Tavix_activity(decode_activity(bytes)));
    if (!record || !activity_list.append(record.get())) {
      errno = ENOMEM;
      say_system_error(kNoMemory);
      return false;
    }
    // The list owns the record from here on; without the release it would be freed twice. When the
    // append fails, the unique_ptr still frees it.
    record.release();
  }
}

bool build_kill_list(TavixList &activity_list, std::string &activity_log) {
  if (activity_list.status != TAVIX_OK) {
    say(kCannotBuildRequestList, tavix_sperror());
    return false;
  }
  activity_log = configured_log_path();
  // The log belongs to the platform: read it, never create or change it.
  otk::UniqueFd log(open(activity_log.c_str(), O_RDONLY | O_CLOEXEC));
  // The list stays empty, but `activity_log` is already set, and the caller goes on to check that
  // path.
  if (!log.valid() && errno == ENOENT) return true;
  if (!log.valid()) {
    say(kCannotOpen, activity_log.c_str());
    return false;
  }
  if (!lock_for_reading(log.get(), activity_log)) return false;
  // Lasts until the function returns, so the unlocking is covered too.
  SignalsBlocked blocked;
  const bool read = read_activity_records(log.get(), activity_list, activity_log);
  unlock(log.get());
  return read;
}

}  // namespace otk_kill
