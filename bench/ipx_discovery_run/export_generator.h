// Exports of many machines for the discovery benchmark: servers, routers
// and workstations spread over many IPX networks of one internetwork.
#pragma once

#include <string>

// Writes a "load" reply with `boxes` machines to `path`; false when the file
// cannot be written.
bool WriteGeneratedExport(const std::string &path, int boxes);
