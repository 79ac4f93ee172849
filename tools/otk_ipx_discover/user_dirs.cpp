/*
 * Composes the per-user database directory from the database root and a user name, falling back
 * from the environment to the account.
 */
#include "user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include "common/user_name.h"
#include "otkdb.h"

std::optional<std::string> get_user_name() {
  return otk::user_name(otk::UserNameSources::OtkNameThenUserThenLogname);
}

namespace {

std::string accountName() {
  // A user id without a passwd entry is used as a number: 1001 gives "1001".
  if (const passwd *entry = ::getpwuid(::getuid())) return entry->pw_name;
  return std::to_string(::getuid());
}

}  // namespace

std::string get_otkdb_dir() {
  const char *root = otkutil_get_database_dir();
  return std::string(root != nullptr ? root : "") + "/db." + get_user_name().value_or(accountName()) + "/";
}
