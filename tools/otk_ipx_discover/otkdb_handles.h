// Owners for what the management database library hands out: name lists and
// enumeration handles go back to the library when the owner goes.
#pragma once

#include <memory>

#include "otkdb.h"

struct NameListRelease {
  void operator()(char **list) const { otkdb_free_list(list); }
};
using NameList = std::unique_ptr<char *[], NameListRelease>;

struct EnumerationRelease {
  void operator()(void *handle) const { otkdb_free_enumeration_handle(handle); }
};
using EnumerationHandle = std::unique_ptr<void, EnumerationRelease>;
