// The per-user database directory, where "dumpfile", the object maps and the
// address index lie.
#pragma once

#include <optional>
#include <string>

// OTK_NAME, else USER, else LOGNAME.
std::optional<std::string> get_user_name();

// "<database root>/db.<user>/". With none of the three variables set, the
// account name of the real user id names the directory.
std::string get_otkdb_dir();
