// Quoting for the shell: any text as one word that no character of it can end.
#pragma once

#include <string>

// The text in single quotes, each single quote of it written '\''.
std::string shell_quote(const std::string &text);
