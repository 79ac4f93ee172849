// The glyph table: which icon file draws each element type.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace otkdb {

class GlyphTable {
 public:
  // Reads lines "element-type icon-file-name"; blank lines and lines
  // starting with '#' are passed over. No value when the file cannot be read.
  static std::optional<GlyphTable> read(const std::string &path);

  // The icon file name of the type, or null; valid as long as the table.
  const char *glyph(const std::string &type) const;

 private:
  std::map<std::string, std::string> glyphs_;
};

// The table file: $OTKHOME/share/otk_glyphs.txt when OTKHOME is set and
// the file is there, else the one in the source tree's share/.
std::string glyph_table_path();

}  // namespace otkdb
