// The process context of the layout assistant: start-up, the defaults it
// read, the icon font, the console description and the graph factory.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "OTKConsole.h"
#include "control_set_key.h"
#include "kw/kwsetting.h"
#include "kw/kwtext.h"
#include "trellik/toolkit.h"

class OTKDigraph;
namespace trellik {
class Font;
}

// startupOpt values.
constexpr int kStartInvalid = 0;
constexpr int kStartOverview = 1;
constexpr int kStartLayout = 2;
constexpr int kStartCircularBatch = 3;
constexpr int kStartHierarchicalBatch = 4;
constexpr int kStartSymmetricBatch = 5;
constexpr int kStartPrint = 6;

// Exit statuses of run besides the dialogs' own results.
constexpr int kExitOk = 0;
constexpr int kExitBadStartup = 2;
constexpr int kExitNoResource = 3;

// Settings style argument of newOTKDigraph that keeps the file's style.
constexpr int kStyleFromFile = -1;

class OTKMain : public KWObject {
 public:
  // Makes every field of the program's windows say in its footer why it refuses keys.
  OTKMain();
  OTKMain(const OTKMain &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKMain &operator=(const OTKMain &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  ~OTKMain() override;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKMain &other);

  int run(int argc, char **argv);
  int getPrimaryArgs(int argc, char **argv, int *restArgc, char ***restArgv);
  void printfBanner();
  int readOTKMainDefaults();
  int readHomeDirectory();
  int readOTKHomeDirectory();
  int readOTKDefaultsFileName();
  int readOTKUserName();
  int readOTKDefaultsFile();
  int readDefaultFileNames();
  // Loads the icon label font, name rewritten to what was loaded; 0, or 3 when none.
  int loadTrkOTKIconFont(std::string &name);
  OTKDigraph *newOTKDigraph(int dlgType, int style, int fromFile, int argc, char **argv);
  int validateIntField(unsigned long panel, unsigned long item, int min, int max, unsigned long frame, int resetValue,
                       int *result);
  int validateFloatField(unsigned long panel, unsigned long item, double min, double max, unsigned long frame,
                         double resetValue, std::string *text, double *result);

  // Pixel extent of a label in the icon font; false without a font.
  bool iconLabelExtent(const char *text, int *width, int *height) const;
  // Size of an icon file through the toolkit's icon reader; false when it cannot be read.
  // Each file is read once per run: a view shows many elements of few types.
  bool iconSize(const std::string &path, int *width, int *height) const;

  KWText *pOTKViewArg() { return &viewArg_; }
  KWText *pHomeDirectory() { return &homeDirectory_; }
  KWText *pOTKHomeDirectory() { return &otkHomeDirectory_; }
  KWText *pOTKUserName() { return &userName_; }
  KWText *pOTKIconDirectory() { return &iconDirectory_; }
  KWText *pOTKIconFontName() { return &iconFontName_; }
  KWText *pOTKdefaultsFile() { return &defaultsFile_; }
  KWText *pLayoutModelFile() { return &layoutModelFile_; }
  KWText *pOverviewModelFile() { return &overviewModelFile_; }
  KWText *pPrintModelFile() { return &printModelFile_; }
  KWText *pModelFileDir() { return &modelFileDir_; }
  OTKConsole *pOTKConsole() { return &console_; }
  KW_SETTING(int, startupOpt, kStartInvalid)
  KW_SETTING(unsigned long, trkOTKIconFont, 0)

 private:
  int runBatch(int argc, char **argv);
  int runPrint(int argc, char **argv);
  int runLayoutDialog(int argc, char **argv);
  int runOverview(int argc, char **argv);

  KWText viewArg_;
  KWText homeDirectory_;
  KWText otkHomeDirectory_;
  KWText userName_;
  KWText iconDirectory_;
  KWText iconFontName_;
  KWText defaultsFile_;
  KWText layoutModelFile_;
  KWText overviewModelFile_;
  KWText printModelFile_;
  KWText modelFileDir_;
  OTKConsole console_;
  const trellik::Font *iconFont_ = nullptr;
  // Width and height by icon path; 0 x 0 for a file that could not be read.
  mutable std::unordered_map<std::string, std::pair<int, int>> iconSizes_;
};

OTKMain *OTKMainCastDown(KWObject *object);

// A layout option without its leading "-" or "/".
const char *skipspace(const char *text);
