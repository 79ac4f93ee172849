/*
 * Holds each element's packed bytes by name, beside a running byte total that must change in step
 * with the map.
 */
#include "element_cache.h"

#include "otkdb_limits.h"

#include <cstring>

namespace otkdb {

void ElementCache::revalidate(long long data_version) {
  if (data_version == data_version_) return;
  clear();
  data_version_ = data_version;
}

bool ElementCache::copy_to(const char *name, char *buf, long long *id) const {
  auto found = elements_.find(name);
  if (found == elements_.end()) return false;
  // Writes only the used bytes; the rest of buf stays as it was.
  std::memcpy(buf, found->second.bytes.data(), found->second.bytes.size());
  if (id) *id = found->second.id;
  return true;
}

void ElementCache::keep(const char *name, const char *buf, std::size_t used, long long id) {
  // Without this, emplace would leave an existing copy in place while the total still grew.
  forget(name);
  // A bound on the memory held: starting afresh only costs queries.
  if (bytes_ + used > kCachedBytesMax) clear();
  elements_.emplace(name, Held{std::string(buf, used), id});
  bytes_ += used;
}

void ElementCache::forget(const char *name) {
  auto found = elements_.find(name);
  if (found == elements_.end()) return;
  // Must come before the erase, which invalidates found.
  bytes_ -= found->second.bytes.size();
  elements_.erase(found);
}

void ElementCache::clear() {
  elements_.clear();
  bytes_ = 0;
}

}  // namespace otkdb
