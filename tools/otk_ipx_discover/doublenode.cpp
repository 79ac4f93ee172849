#include "doublenode.h"

#include "console_line.h"
#include "messages.h"
#include "otk_db.h"

int doublenode::write(const precedenceRule *rules, unsigned ruleCount) {
  if (!newSide.initBuf()) return 0;
  if (!newSide.fillBuf(dbSide, oldNode, newNode)) return 0;
  if (rules != nullptr && ruleCount > 0 && !newSide.setPrecedence(rules, ruleCount))
    dbSide.removeIfNonIPX(rules, ruleCount);
  if (newSide.isOurNewBufSameAsOtherOldBufs(dbSide)) return 1;
  // The stored copies go and the new element comes in one transaction; when
  // the database refuses the new element, the copies are put back. Without
  // the lock nothing is written.
  if (!potkdb->lock()) {
    std::string name = newSide.newBuf ? newSide.newBuf->getName() : "";
    PutConsoleLine(dbSide.dbBufs.empty() ? ipx::text::kAddFailed : ipx::text::kAddFailedCopyKept, name.c_str());
    return 0;
  }
  if (!dbSide.deleteFromDB()) {
    dbSide.restoreDeleted(newSide, false);
    potkdb->unlock();
    return 0;
  }
  int added = newSide.addToDB();
  if (added == 0 && newSide.databaseRefusedAdd()) dbSide.restoreDeleted(newSide, true);
  return potkdb->unlock() ? added : 0;
}
