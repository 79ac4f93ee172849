/*
 * Finds the icon file name for an element type in a table parsed from a text file. The C entry
 * point works out the table's path afresh on each call, so a changed OTKHOME takes effect at once.
 * It parses a file only the first time its path comes up and answers from the kept result after
 * that.
 */
#include "glyph_table.h"

#include "otkdb.h"
#include "otkdb_limits.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace otkdb {

std::optional<GlyphTable> GlyphTable::read(const std::string &path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  GlyphTable table;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string type, glyph;
    if (!(words >> type >> glyph) || type.front() == '#') continue;
    // The first line for a type wins: after "a one" a later "a two" changes nothing. Words after
    // the second are ignored.
    table.glyphs_.emplace(type, glyph);
  }
  return table;
}

const char *GlyphTable::glyph(const std::string &type) const {
  auto found = glyphs_.find(type);
  return found == glyphs_.end() ? nullptr : found->second.c_str();
}

std::string glyph_table_path() {
  const char *home = std::getenv("OTKHOME");
  if (home && *home) {
    std::string path = std::string(home) + "/share/" + kGlyphTableName;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return std::string(OTKDB_SOURCE_SHARE_DIR) + "/" + kGlyphTableName;
}

}  // namespace otkdb

// Tables stay loaded, one per file, so every name handed out stays valid.
extern "C" const char *otkdb_get_element_glyph(const char *type) {
  static std::map<std::string, std::optional<otkdb::GlyphTable>> tables;
  if (!type) return nullptr;
  std::string path = otkdb::glyph_table_path();
  auto loaded = tables.find(path);
  // A failed read is kept as well, as an empty optional, so a file that turns up later at this
  // path is not noticed.
  if (loaded == tables.end()) loaded = tables.emplace(path, otkdb::GlyphTable::read(path)).first;
  return loaded->second ? loaded->second->glyph(type) : nullptr;
}
