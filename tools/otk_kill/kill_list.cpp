/*
 * Keeps the list and its index in step: a record's identity is indexed only once the list has
 * accepted the record.
 */
#include "kill_list.h"

namespace otk_kill {

KillList::Identity KillList::identity_of(const Tavix_activity &record) {
  return {record.request, record.agent_address.s_addr, record.program, record.version};
}

int KillList::append(Tavix_activity *record) {
  if (!records_.append(record)) return 0;
  index_.insert(identity_of(*record));
  return 1;
}

}  // namespace otk_kill
