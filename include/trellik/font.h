// Fonts by name, the default family at a scale, and text measures.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

namespace trellik {

enum class FontScale { small, medium, large, extra_large };

class Font {
 public:
  // Null when the display has no such font. Fonts stay loaded for the run.
  static const Font *by_name(const std::string &name);
  // The toolkit's default family at a scale; null only when even that is missing.
  static const Font *default_family(FontScale scale);
  // The default fixed-width font.
  static const Font *fixed();

  const std::string &name() const { return name_; }
  int text_width(std::string_view text) const;
  int height() const;
  XFontStruct *x_font() const { return font_; }

  Font(std::string name, XFontStruct *font) : name_(std::move(name)), font_(font) {}

 private:
  std::string name_;
  XFontStruct *font_;
};

}  // namespace trellik
