// Exports for the discovery benchmark: many machines (servers, routers and
// workstations spread over many IPX networks of one internetwork), and the
// two shapes whose cost grows fastest with their size.
#pragma once

#include <string>

// Writes a "load" reply with `boxes` machines to `path`; false when the file
// cannot be written.
bool WriteGeneratedExport(const std::string &path, int boxes);

// Writes a reply of one box and then `ports` statements, each relating one
// more port to that box.
bool WriteRelationsToOneBox(const std::string &path, int ports);

// Writes a reply of one group of `boxes` boxes.
bool WriteGroupOfBoxes(const std::string &path, int boxes);
