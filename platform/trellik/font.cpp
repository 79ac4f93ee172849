// Fonts by name, the default family at a scale, and text measures.
#include "trellik/font.h"

#include <cstdio>
#include <map>
#include <memory>

#include "trellik/toolkit.h"

namespace trellik {
namespace {

// Pixel sizes of the default family at each scale.
constexpr int kScalePixels[] = {10, 12, 14, 19};
// The %d stands in the pixel size field; default_family fills it from kScalePixels.
constexpr const char *kDefaultFamily = "-*-helvetica-medium-r-normal--%d-*-*-*-p-*-iso8859-1";
constexpr const char *kFixed = "-misc-fixed-medium-r-normal--13-*-*-*-c-*-iso8859-1";
constexpr const char *kLastResort = "fixed";

// The map is made on first use and not deleted, so the fonts in it are not destroyed at exit.
std::map<std::string, std::unique_ptr<Font>> &loaded() {
  static auto *fonts = new std::map<std::string, std::unique_ptr<Font>>;
  return *fonts;
}

}  // namespace

// Only fonts that loaded are kept, so a missing name is asked of the server again at each call.
// The map holds pointers to the fonts, so a returned Font stays where it is as the map grows.
const Font *Font::by_name(const std::string &name) {
  if (!has_display() || name.empty()) return nullptr;
  auto found = loaded().find(name);
  if (found != loaded().end()) return found->second.get();
  XFontStruct *font = XLoadQueryFont(display(), name.c_str());
  if (!font) return nullptr;
  auto &slot = loaded()[name];
  slot = std::make_unique<Font>(name, font);
  return slot.get();
}

// The scale's value is the index into kScalePixels, so the two must stay in the same order. The
// result is null when the last resort cannot be loaded either.
const Font *Font::default_family(FontScale scale) {
  char name[128];
  std::snprintf(name, sizeof name, kDefaultFamily, kScalePixels[static_cast<int>(scale)]);
  if (const Font *font = by_name(name)) return font;
  return by_name(kLastResort);
}

const Font *Font::fixed() {
  if (const Font *font = by_name(kFixed)) return font;
  return by_name(kLastResort);
}

// The length is passed along, so the text needs no closing zero.
int Font::text_width(std::string_view text) const {
  return XTextWidth(font_, text.data(), static_cast<int>(text.size()));
}

int Font::height() const { return font_->ascent + font_->descent; }

}  // namespace trellik
