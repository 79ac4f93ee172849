// The database library's root-directory call, for builds in which that
// library is not part of the tree: the root comes from OTK_DATABASE_DIR.
#include <cstdlib>

#include "otkdb.h"

extern "C" const char *otkutil_get_database_dir(void) {
  const char *root = std::getenv("OTK_DATABASE_DIR");
  return root != nullptr ? root : "";
}
