// Export grammar actions that only record their calls, for tests of the
// grammar on its own.
#pragma once

#include <string>
#include <vector>

// One entry per action call; line feeds in the texts are shown as "$".
extern std::vector<std::string> actionTrace;
