/*
 * Holds the state shared across the program, sets up the colour tables and the log file, and
 * writes progress lines to the console pipe. Constructing `global` fills the tables, so colours
 * can be looked up before init. init marks the pipes as not made, so they have to be created after
 * it and before the first put.
 */
#include "global.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <libintl.h>
#include <unistd.h>

#include "common/catalog.h"
#include "messages.h"

GlobalVars global;
ServerList list;

// These statics have constant initial values, set before any constructor runs, so `global` can
// fill them although it is defined above them.
ColorComponent GlobalVars::color[40];
int GlobalVars::color_count = 0;
IconColor GlobalVars::icon_color_map[20];
int GlobalVars::icon_count = 0;

namespace {

constexpr ColorComponent kDefaultColors[] = {
    {"RED", 255, 0, 0},       {"GREEN", 200, 255, 225},  {"BLUE", 200, 225, 255},
    {"CYAN", 0, 255, 255},    {"YELLOW", 255, 255, 75},  {"BROWN", 140, 125, 0},
    {"DARK_GREEN", 0, 120, 0}, {"BLACK", 0, 0, 0},        {"WHEAT", 255, 225, 200},
    {"GRAY", 220, 220, 220},  {"PURPLE", 225, 200, 255},
};

constexpr IconColor kDefaultIconColors[] = {
    {"component.Unixware", "BLUE"},
    {"component.Novell_NMS_Console", "BLUE"},
    {"component.IPX_Router", "WHEAT"},
    {"bus.IPX_ethernet", "YELLOW"},
    {"view.IPX_subnet", "PURPLE"},
    {"view.IPX_network", "PURPLE"},
    {"component.link", "BLACK"},
    {"component.IPX_Printer", "BLUE"},
    {"component.IPX_Print_Server", "BLUE"},
    {"component.IPX_Lantern_Device", "BLUE"},
    {"component.IPX_Terminal_Server", "BLUE"},
    {"component.IPX_PC", "BLUE"},
    {"component.IPX_Bridge", "WHEAT"},
    {"component.Netware_Router", "WHEAT"},
    {"component.Netware_Server", "BLUE"},
};

constexpr const char *kUnlistedTypeColor = "BLACK";

}  // namespace

GlobalVars::GlobalVars() {
  use_default_color_components();
  use_icon_color_defaults();
}

void GlobalVars::use_default_color_components() {
  color_count = 0;
  // The copy has no bounds check: the 11 defaults must fit color[40], and likewise the 15 icon
  // entries icon_color_map[20].
  for (const ColorComponent &entry : kDefaultColors) color[color_count++] = entry;
}

void GlobalVars::use_icon_color_defaults() {
  icon_count = 0;
  for (const IconColor &entry : kDefaultIconColors) icon_color_map[icon_count++] = entry;
}

// Resolves in two steps, type to colour name and name to values: "bus.IPX_ethernet" gives
// "YELLOW", then 255, 255, 75. An unlisted type, or a name missing from the colour table, ends as
// black.
GlyphColor GlobalVars::glyphColorFor(const char *elementType) {
  const char *colorName = kUnlistedTypeColor;
  for (int i = 0; i < icon_count; ++i) {
    if (std::strcmp(icon_color_map[i].elementType, elementType) == 0) {
      colorName = icon_color_map[i].colorName;
      break;
    }
  }
  for (int i = 0; i < color_count; ++i) {
    if (std::strcmp(color[i].name, colorName) == 0) return {color[i].red, color[i].green, color[i].blue};
  }
  return {0, 0, 0};
}

bool GlobalVars::init() {
  otk::set_locale_and_bind_domains();
  consolePipe[0] = consolePipe[1] = -1;
  serverPipe[0] = serverPipe[1] = -1;
  consoleLimit = 500000;
  std::snprintf(logFileName, sizeof logFileName, ipx::text::kLogFileFormat, static_cast<int>(getpid()));
  // Read-only for everyone: only the console pane writes it, through this descriptor.
  logFile = otk::create_predictable_file(logFileName, 0444);
  if (logFile.valid()) return true;
  // Saved at once, because the catalogue look-up and the printing may change errno.
  const int error = errno;
  std::fprintf(stderr, "%s: %s\n", dgettext(otk::kLabelsDomain, ipx::text::kCannotCreateLogfile),
               std::strerror(error));
  return false;
}

long GlobalVars::put(const char *text) {
  const char *line = dgettext(otk::kMessagesDomain, text);
  const size_t length = std::strlen(line);
  size_t written = 0;
  long result = 0;
  // A pipe may take only part of the line, so the rest is sent again from where it stopped. The
  // result is therefore the size of the last piece, not of the whole line.
  while (written < length) {
    result = ::write(consolePipe[1], line + written, length - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      std::fputs(dgettext(otk::kMessagesDomain, ipx::text::kErrorWritingToConsole), stderr);
      return result;
    }
    written += static_cast<size_t>(result);
  }
  return result;
}
