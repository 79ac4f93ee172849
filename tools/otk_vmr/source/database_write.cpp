#include "database_write.h"

#include <cstdio>

#include "otkdb.h"
#include "vmr_messages.h"
#include "vmr_notices.h"

bool lock_database(unsigned long owner) {
  if (otkdb_lock(1, 1)) return true;
  std::fputs(vmr_message(kMsgLockFailed), stderr);
  show_notice(owner, kVMRM111E, vmr_message(kNoticeLockFailed), nullptr);
  return false;
}

bool end_database_write(unsigned long owner, bool writes_succeeded) {
  // The code of the write that failed, before the unlock sets its own.
  int error = otk_error;
  bool committed = otkdb_unlock() != 0;
  if (committed && writes_succeeded) return true;
  if (!committed) error = otk_error;
  std::fprintf(stderr, vmr_message(kMsgWriteFailed), error);
  show_notice(owner, kVMRM111E, vmr_message(kNoticeWriteFailed), nullptr);
  return false;
}
