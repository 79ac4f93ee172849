// The database as sorted text in the fixture format, so that a dump loads
// back into an equal database.
#pragma once

#include <string>

namespace otkdb_tool {

// Every element, or those of one view, sorted by name, each with its lines
// sorted. False (with the failing name in `problem`) when an element that
// was listed cannot be read.
bool dump_database(const char *view, std::string &text, std::string &problem);

// One line per committed change: sequence, kind, name.
std::string dump_changes();

}  // namespace otkdb_tool
