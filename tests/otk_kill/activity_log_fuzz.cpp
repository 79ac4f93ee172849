// The activity-log reader on any bytes: whole records are read, a shorter
// tail fails, nothing else happens.
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "activity_log.h"
#include "kill_constants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const int fd = memfd_create("activity.log", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  lseek(fd, 0, SEEK_SET);
  TavixList list(otk_kill::free_activity);
  const bool read = otk_kill::read_activity_records(fd, list, "activity.log");
  close(fd);
  size_t records = 0;
  for (const TavixListNode *node = list.first(); node != nullptr; node = node->next) ++records;
  if (read != (size % otk_kill::kActivityRecordSize == 0)) std::abort();
  if (records != size / otk_kill::kActivityRecordSize) std::abort();
  return 0;
}
