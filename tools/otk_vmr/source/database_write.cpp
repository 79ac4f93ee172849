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

DatabaseWrite::~DatabaseWrite() {
  if (locked_) otkdb_unlock();
}

void DatabaseWrite::count(ElementWrite outcome) {
  if (outcome != ElementWrite::Refused || refused_) return;
  refused_ = true;
  refusal_ = otk_error;
}

bool DatabaseWrite::end() {
  locked_ = false;
  bool committed = otkdb_unlock() != 0;
  if (committed && !refused_) return true;
  // A commit that failed lost every write, the refused one with them.
  std::fprintf(stderr, vmr_message(kMsgWriteFailed), committed ? refusal_ : otk_error);
  show_notice(owner_, kVMRM111E, vmr_message(kNoticeWriteFailed), nullptr);
  return false;
}
