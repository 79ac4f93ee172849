// The state that the window process and the discovery process share: debug
// level, pipes, the console log file, the colour tables, and the console
// channel through which every progress line reaches the console pane.
#pragma once

#include <list>
#include <memory>

#include "common/safe_file.h"
#include "server.h"

struct ColorComponent {
  char name[32];
  int red, green, blue;
};

struct IconColor {
  char elementType[255];
  char colorName[30];
};

struct GlyphColor {
  int red, green, blue;
};

class GlobalVars {
 public:
  GlobalVars();

  // Process set-up after the option walk: catalogues, pipes marked as not
  // made, and the console log file. False when the log file cannot be made.
  bool init();
  void addcon(int flag) { addConnections = flag; }
  // Writes a finished console line, looked up in the messages catalogue,
  // into the console pipe; returns the result of the last write.
  long put(const char *text);

  // The initial glyph colour of a new element of `elementType`.
  static GlyphColor glyphColorFor(const char *elementType);

  int addConnections = 1;
  int childPid = 0;
  int debugLevel = 0;
  // -1 while the pipes are not made.
  int consolePipe[2] = {-1, -1};
  int serverPipe[2] = {-1, -1};
  int consoleLimit = 500000;
  char logFileName[500] = {};
  // The console log file, open for writing; the console pane takes it over
  // and copies what it shows into it.
  otk::UniqueFd logFile;

  static ColorComponent color[40];
  static int color_count;
  static IconColor icon_color_map[20];
  static int icon_count;

 private:
  static void use_default_color_components();
  static void use_icon_color_defaults();
};

extern GlobalVars global;

// The window process's server list; it owns its records.
using ServerList = std::list<std::unique_ptr<Server>>;
extern ServerList list;
