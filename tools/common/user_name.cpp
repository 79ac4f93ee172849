/*
 * Takes the user's name from the first environment variable that is set.
 */
#include "common/user_name.h"

#include <cstdlib>

namespace otk {

std::optional<std::string> user_name(UserNameSources sources) {
  for (const char *variable : {"OTK_NAME", "USER", "LOGNAME"}) {
    if (std::string(variable) == "LOGNAME" && sources != UserNameSources::OtkNameThenUserThenLogname)
      break;
    // A variable that is set but empty also ends the search.
    if (const char *value = std::getenv(variable)) return std::string(value);
  }
  return std::nullopt;
}

}  // namespace otk
