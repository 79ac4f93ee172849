// The null-terminated name lists the library hands out: one allocation that
// holds the pointers and the texts, so that otkdb_free_list frees it whole.
#pragma once

#include <string_view>
#include <vector>

namespace otkdb {

// Null for an empty list (callers treat "no list" and "nothing" alike).
char **make_name_list(const std::vector<std::string_view> &names);

}  // namespace otkdb
