// What the tests read back: a whole file, and the management database as
// the dump tool prints it.
#pragma once

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

inline bool ends_with(const std::string &text, const std::string &ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The names of the elements in a dump.
inline std::set<std::string> stored_elements(const std::string &dump) {
  std::set<std::string> names;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("element ", 0) == 0) names.insert(line.substr(8, line.find(' ', 8) - 8));
  return names;
}

// The dump with the views each element is in, but not where in them: the
// placement goes on from what a view held before, so a run that stored part
// of an export first places the rest elsewhere than one run would.
inline std::string without_positions(const std::string &dump) {
  std::istringstream lines(dump);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  view ", 0) == 0) line = line.substr(0, line.find(' ', 7));
    kept += line + "\n";
  }
  return kept;
}

// The elements the console lines say were added, in order.
inline std::vector<std::string> added_elements(const std::string &lines) {
  const std::string added = "IPX Discover  : Added ", ending = " to OTK Database";
  std::vector<std::string> names;
  std::istringstream text(lines);
  for (std::string line; std::getline(text, line);)
    if (line.rfind(added, 0) == 0 && ends_with(line, ending))
      names.push_back(line.substr(added.size(), line.size() - added.size() - ending.size()));
  return names;
}
