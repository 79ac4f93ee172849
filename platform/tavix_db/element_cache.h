// Elements as this process last read them, so that reading one again costs
// no queries while the database is unchanged. A commit by any other
// connection (seen through the database's data version) drops every copy;
// a write of our own drops the copy of the element it writes.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace otkdb {

class ElementCache {
 public:
  // Drops every copy when data_version differs from the one the copies
  // were read under.
  void revalidate(long long data_version);
  // Copies the held element into buf, and its row id into *id when id is
  // not null; false when none is held.
  bool copy_to(const char *name, char *buf, long long *id = nullptr) const;
  // Holds the element's used bytes, and its row id, as read from committed data.
  void keep(const char *name, const char *buf, std::size_t used, long long id);
  void forget(const char *name);

 private:
  void clear();

  struct Held {
    std::string bytes;
    long long id;
  };

  std::unordered_map<std::string, Held> elements_;
  std::size_t bytes_ = 0;
  long long data_version_ = -1;
};

}  // namespace otkdb
