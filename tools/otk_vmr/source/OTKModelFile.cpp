/*
 * Saves the program's print and layout settings in a model file after the library's own section,
 * and restores them from it. Writing and reading share the key constants and the code tables, so a
 * setting goes out under the same key text that later identifies it. On reading, the library hands
 * over one value line at a time, and the key it belongs to is taken from pDoubleSlashText(). The
 * settings themselves live in the graph's print control and tailor, so a graph must be attached
 * for either direction to do anything here.
 */
#include "OTKModelFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "OTKDigraph.h"
#include "OTKPSControl.h"

namespace {

// A text setting and the values its value line may hold, in code order.
struct Choice {
  int code;
  const char *text;
};

constexpr Choice kDestinations[] = {{kPrintToPrinter, "PRINTER"}, {kPrintToFile, "FILE"}, {kPrintToPreviewer, "PREVIEW"}};
constexpr Choice kScales[] = {{kEPSActualSize, "ACTUAL_SIZE"}, {kEPSKeepWidth, "WIDTH"},
                              {kEPSKeepHeight, "HEIGHT"}, {kEPSBothFromSettings, "BOTH"}};
constexpr Choice kBuses[] = {{kBusesStretch, "STRETCH"}, {kBusesShrink, "SHRINK"}, {kBusesAsIs, "ASIS"}};

// Taking the table by reference lets N be deduced, so a table can grow without a count to
// maintain. The fallbacks the callers pass are themselves entries of the tables, so an unknown
// code still writes a text that code_of can read back.
template <std::size_t N>
const char *text_of(const Choice (&choices)[N], int code, const char *otherwise) {
  for (const Choice &choice : choices)
    if (choice.code == code) return choice.text;
  return otherwise;
}

// The match is exact and case-sensitive: "PRINTER" is found, while "printer" or "PRINTER " gives
// the fallback.
template <std::size_t N>
int code_of(const Choice (&choices)[N], const char *text, int otherwise) {
  for (const Choice &choice : choices)
    if (std::strcmp(choice.text, text) == 0) return choice.code;
  return otherwise;
}

// These texts are both written and compared whole, the slashes and the blank included. Changing
// one means that files saved with the former text no longer match it, and their value goes to the
// library's reader instead.
constexpr const char *kTitle = "// Vimmar";
constexpr const char *kOptions = "Options";
constexpr const char *kPrintDestination = "// printDestination";
constexpr const char *kPrinterName = "// printerName";
constexpr const char *kPrinterCopies = "// printerCopies";
constexpr const char *kFileDirectory = "// fileDirectory";
constexpr const char *kFileName = "// fileName";
constexpr const char *kPreviewCommand = "// previewCommand";
constexpr const char *kPaperWidth = "// paperWidthInch";
constexpr const char *kPaperHeight = "// paperHeightInch";
constexpr const char *kPaperBorder = "// paperBorderInch";
constexpr const char *kImageWidth = "// imageWidthInch";
constexpr const char *kImageHeight = "// imageHeightInch";
constexpr const char *kImageBorder = "// imageBorderInch";
constexpr const char *kEPSScaleTo = "// EPSScaleTo";
constexpr const char *kShowIcons = "// showIcons";
constexpr const char *kColorPrint = "// colorPrint";
constexpr const char *kOverviewFullTraps = "// overviewFullTraps";
constexpr const char *kLayoutHierStretchBuses = "// layoutHierStretchBuses";

// The inch values, each with its writer accessors.
struct InchSetting {
  const char *key;
  // Getter and setter share one name in OTKPSControl; the member pointer types here select the
  // right overload for the table below.
  double (OTKPSControl::*get)() const;
  void (OTKPSControl::*set)(double);
};

// Both the writer and the reader loop over this table, so a new row is saved and restored without
// further code. Row order is the order in the file.
constexpr InchSetting kInchSettings[] = {
    {kPaperWidth, &OTKPSControl::paperWidthInch, &OTKPSControl::paperWidthInch},
    {kPaperHeight, &OTKPSControl::paperHeightInch, &OTKPSControl::paperHeightInch},
    {kPaperBorder, &OTKPSControl::paperBorderInch, &OTKPSControl::paperBorderInch},
    {kImageWidth, &OTKPSControl::imageWidthInch, &OTKPSControl::imageWidthInch},
    {kImageHeight, &OTKPSControl::imageHeightInch, &OTKPSControl::imageHeightInch},
    {kImageBorder, &OTKPSControl::imageBorderInch, &OTKPSControl::imageBorderInch},
};

// The text settings, each with its writer's text.
struct TextSetting {
  const char *key;
  KWText *(OTKPSControl::*text)();
};

// Used for reading. The writer spells these settings out line by line to keep their place in the
// file, so a new row here also needs its own write call.
constexpr TextSetting kTextSettings[] = {
    {kPrinterName, &OTKPSControl::pPrinterName},
    {kFileDirectory, &OTKPSControl::pFileDirectory},
    {kFileName, &OTKPSControl::pFileName},
    {kPreviewCommand, &OTKPSControl::pPreviewCommand},
};

// Room for a number's text and its terminator: 8.5 becomes "8.500000", and snprintf cuts a text
// longer than 63 characters instead of overrunning the buffer.
constexpr std::size_t kNumberTextBytes = 64;

int is_true(const char *line) { return std::strcmp(line, "TRUE") == 0 ? 1 : 0; }

}  // namespace

// A null source or one of another type leaves this object as it was.
void OTKModelFile::vCopyConstructor(const KWObject *source) {
  if (const auto *file = dynamic_cast<const OTKModelFile *>(source)) *this = *file;
}

int OTKModelFile::writeDerivedSpecificParams() {
  // The library's part comes first, and its result is returned alone when there is no graph or
  // print control. Later results are ORed in, so a nonzero one is kept while the remaining lines
  // are still written.
  int result = KWMasterModelFile::writeDerivedSpecificParams();
  OTKDigraph *graph = OTKDigraphCastDown(pDigraph());
  if (!graph) return result;
  OTKPSControl *writer = OTKPSControlCastDown(graph->pPSControl());
  if (!writer) return result;
  result |= writeLine(kTitle);
  result |= writeLine(kOptions);
  result |= writeKeyValue(kPrintDestination, text_of(kDestinations, writer->printDest(), "PREVIEW"));
  result |= writeKeyValue(kPrinterName, writer->pPrinterName()->pString());
  result |= writeKeyInt(kPrinterCopies, writer->printerCopies());
  result |= writeKeyValue(kFileDirectory, writer->pFileDirectory()->pString());
  result |= writeKeyValue(kFileName, writer->pFileName()->pString());
  result |= writeKeyValue(kPreviewCommand, writer->pPreviewCommand()->pString());
  for (const InchSetting &setting : kInchSettings) {
    char value[kNumberTextBytes];
    std::snprintf(value, sizeof(value), "%f", (writer->*setting.get)());
    result |= writeKeyValue(setting.key, value);
  }
  result |= writeKeyValue(kEPSScaleTo, text_of(kScales, writer->EPSScaleTo(), "BOTH"));
  result |= writeLine(kShowIcons) | writeTrueOrFalse(writer->showIcons());
  result |= writeLine(kColorPrint) | writeTrueOrFalse(writer->colorVMR());
  result |= writeLine(kOverviewFullTraps) | writeTrueOrFalse(graph->pOTKTailor()->overviewFullTraps());
  result |= writeKeyValue(kLayoutHierStretchBuses,
                          text_of(kBuses, graph->pOTKTailor()->layoutHierStretchBuses(), "SHRINK"));
  return result;
}

// Returning 1 tells the caller that the line has been consumed. A null line or a missing graph
// returns 0 without asking the library.
int OTKModelFile::processDigraphCurrentLine(const char *line) {
  OTKDigraph *graph = OTKDigraphCastDown(pDigraph());
  if (!graph || !line) return 0;
  OTKPSControl *writer = OTKPSControlCastDown(graph->pPSControl());
  const char *key = pDoubleSlashText()->pString();
  // Without a print control the print keys fall through to the library, but the two tailor
  // settings further down are still restored.
  if (writer) {
    for (const TextSetting &setting : kTextSettings) {
      if (std::strcmp(key, setting.key) != 0) continue;
      (writer->*setting.text)()->pString(line);
      return 1;
    }
    for (const InchSetting &setting : kInchSettings) {
      // strtod reads the leading number and ignores the rest: "8.5 in" gives 8.5, and a text
      // without a number gives 0.
      if (std::strcmp(key, setting.key) != 0) continue;
      (writer->*setting.set)(std::strtod(line, nullptr));
      return 1;
    }
    if (std::strcmp(key, kPrintDestination) == 0) {
      // An unknown text keeps the current destination, unlike the scale and bus settings, which
      // fall back to a fixed value.
      writer->printDest(code_of(kDestinations, line, writer->printDest()));
      return 1;
    }
    // The lower bound turns "0", "-3" and text without a number, which strtol reads as 0, into one
    // copy.
    if (std::strcmp(key, kPrinterCopies) == 0) {
      // A count too large for the field stays the largest it can hold.
      const long copies = std::clamp(std::strtol(line, nullptr, 10), 1L,
                                     static_cast<long>(std::numeric_limits<int>::max()));
      writer->printerCopies(static_cast<int>(copies));
      return 1;
    }
    if (std::strcmp(key, kEPSScaleTo) == 0) {
      // The fallback is the same one the writer uses for an unknown code.
      writer->EPSScaleTo(code_of(kScales, line, kEPSBothFromSettings));
      return 1;
    }
    if (std::strcmp(key, kShowIcons) == 0) {
      writer->showIcons(is_true(line));
      return 1;
    }
    if (std::strcmp(key, kColorPrint) == 0) {
      writer->colorVMR(is_true(line));
      return 1;
    }
  }
  if (std::strcmp(key, kOverviewFullTraps) == 0) {
    graph->pOTKTailor()->overviewFullTraps(static_cast<short>(is_true(line)));
    return 1;
  }
  if (std::strcmp(key, kLayoutHierStretchBuses) == 0) {
    graph->pOTKTailor()->layoutHierStretchBuses(code_of(kBuses, line, kBusesShrink));
    return 1;
  }
  // The program's keys are tested first, so the library sees a line only when none of them
  // matched.
  return KWMasterModelFile::processDigraphCurrentLine(line);
}

OTKModelFile *OTKModelFileCastDown(KWObject *object) { return dynamic_cast<OTKModelFile *>(object); }
