// What the tests read back: a whole file, and the management database as
// the dump tool prints it.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

inline std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every element of the database as the dump tool prints it, sorted.
inline std::string dump_database() {
  FILE *tool = popen(OTK_BINARY_DIR "/testing/otkdb_tool/otkdb_tool dump", "r");
  if (tool == nullptr) return "";
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, tool)) > 0) text.append(chunk, got);
  pclose(tool);
  return text;
}
