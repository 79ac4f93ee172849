// The user's name as the tools take it from the environment.
#pragma once

#include <optional>
#include <string>

namespace otk {

enum class UserNameSources { OtkNameThenUser, OtkNameThenUserThenLogname };

// OTK_NAME, else USER (else LOGNAME when asked for); no value when none is set.
std::optional<std::string> user_name(UserNameSources sources);

}  // namespace otk
