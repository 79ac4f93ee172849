// The requests killed so far in one all-mode run.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <tavix.h>

namespace otk_kill {

// The killed records, kept in a TavixList pointing at the activity list's
// records, and their request identities (request value, agent address,
// program, version) in an index, so that a log of many requests is not
// walked once per record.
class KillList {
 public:
  // TAVIX_OK when the list was built correctly.
  int status() const { return records_.status; }

  bool holds(const Tavix_activity &record) const { return index_.count(identity_of(record)) != 0; }

  // Non-zero when appended; 0 with tavix_error set otherwise.
  int append(Tavix_activity *record);

 private:
  using Identity = std::array<uint32_t, 4>;
  static Identity identity_of(const Tavix_activity &record);

  TavixList records_;
  std::set<Identity> index_;
};

}  // namespace otk_kill
