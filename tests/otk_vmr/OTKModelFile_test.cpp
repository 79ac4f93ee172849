// Settings files: every field written and read back, and the rules for
// reading each value line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

// The fixture gives each test its own environment and one OTKMain. environment_ is declared before
// main_, so it is built first and destroyed last, and it is in place for as long as main_ lives.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.readHomeDirectory();
    main_.readDefaultFileNames();
  }
  // Makes a graph with the third argument 0, so no settings file is read and the graph starts from
  // the defaults. The tests that want the file read pass 1 there. The caller owns the graph
  // through the unique_ptr.
  std::unique_ptr<OTKDigraph> graph() {
    return std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogLayout, kStyleFromFile, 0, 0, nullptr));
  }
  static OTKPSControl *writer(OTKDigraph &graph) { return OTKPSControlCastDown(graph.pPSControl()); }
  std::string layout_file() { return main_.pLayoutModelFile()->pString(); }

  vmr_test::TestEnvironment environment_;
  OTKMain main_;
};

// The print settings written here all differ from their defaults (paper 11 x 17 against 8.5 x 11,
// 3 copies against 1, icons off against on). A field that was not written, or not read back, would
// therefore show its default and fail.
TEST_F(SettingsFile, EveryFieldRoundTrips) {
  auto saved = graph();
  saved->layoutStyle(KW_STYLE_CIRCULAR);
  saved->pCGraph()->pCTailor()->nodeSpacingMultiplier(2.25);
  OTKPSControl *w = writer(*saved);
  w->printDest(kPrintToFile);
  w->pPrinterName()->pString("laser 2");
  w->printerCopies(3);
  w->pFileDirectory()->pString("/srv/prints");
  w->pFileName()->pString("net.ps");
  w->pPreviewCommand()->pString("gv -scale 2");
  w->paperWidthInch(11.0);
  w->paperHeightInch(17.0);
  w->paperBorderInch(0.25);
  w->imageWidthInch(4.5);
  w->imageHeightInch(3.5);
  w->imageBorderInch(0.125);
  w->EPSScaleTo(kEPSKeepHeight);
  w->showIcons(0);
  w->colorVMR(1);
  saved->pOTKTailor()->overviewFullTraps(0);
  saved->pOTKTailor()->layoutHierStretchBuses(kBusesAsIs);
  // This flag and overviewAutoUpdate are moved off their defaults too, because the test expects
  // both to come back as 0 and 1. Had they been left alone, the later checks could not tell an
  // unsaved field from a saved one.
  saved->pOTKTailor()->layoutAllViews(1);
  saved->pOTKTailor()->overviewAutoUpdate(0);
  // The settings folder does not exist yet: writing makes it.
  ASSERT_EQ(saved->writeModelFile(layout_file().c_str()), KW_OK);

  // The third argument is 1 here, so this second graph takes its values from the file just written
  // and shares nothing with the first graph's settings.
  auto read = std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogLayout, kStyleFromFile, 1, 0, nullptr));
  OTKPSControl *r = writer(*read);
  EXPECT_EQ(read->layoutStyle(), KW_STYLE_CIRCULAR);
  EXPECT_DOUBLE_EQ(read->pCGraph()->pCTailor()->nodeSpacingMultiplier(), 2.25);
  EXPECT_EQ(r->printDest(), kPrintToFile);
  EXPECT_STREQ(r->pPrinterName()->pString(), "laser 2");
  EXPECT_EQ(r->printerCopies(), 3);
  EXPECT_STREQ(r->pFileDirectory()->pString(), "/srv/prints");
  EXPECT_STREQ(r->pFileName()->pString(), "net.ps");
  EXPECT_STREQ(r->pPreviewCommand()->pString(), "gv -scale 2");
  EXPECT_EQ(std::vector<double>({r->paperWidthInch(), r->paperHeightInch(), r->paperBorderInch(), r->imageWidthInch(),
                                 r->imageHeightInch(), r->imageBorderInch()}),
            std::vector<double>({11.0, 17.0, 0.25, 4.5, 3.5, 0.125}));
  EXPECT_EQ(r->EPSScaleTo(), kEPSKeepHeight);
  EXPECT_EQ(r->showIcons(), 0);
  EXPECT_EQ(r->colorVMR(), 1);
  EXPECT_EQ(read->pOTKTailor()->overviewFullTraps(), 0);
  EXPECT_EQ(read->pOTKTailor()->layoutHierStretchBuses(), kBusesAsIs);
  // Not saved: back to their defaults.
  EXPECT_EQ(read->pOTKTailor()->layoutAllViews(), 0);
  EXPECT_EQ(read->pOTKTailor()->overviewAutoUpdate(), 1);

  // The style forced by the caller wins over the file's.
  auto forced = std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogLayout, KW_STYLE_SYMMETRIC, 1, 0, nullptr));
  // The file still says circular, so a symmetric result can come from nowhere but the style
  // argument.
  EXPECT_EQ(forced->layoutStyle(), KW_STYLE_SYMMETRIC);
}

// A batch option names its style: the options after the view change that
// style's settings, not those of the style the file was saved in.
TEST_F(SettingsFile, OptionsReachTheStyleOfTheCallWhateverStyleWasSaved) {
  auto saved = graph();
  saved->layoutStyle(KW_STYLE_CIRCULAR);
  ASSERT_EQ(saved->writeModelFile(layout_file().c_str()), KW_OK);
  // The options are writable arrays because argv holds plain char pointers, which string literals
  // may not be converted to.
  char undirected_off[] = "-Gd", occlude_off[] = "-En";
  char *argv[] = {undirected_off, occlude_off};
  auto batch = std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogLayout, KW_STYLE_HIERARCHICAL, 1, 2, argv));
  EXPECT_EQ(batch->layoutStyle(), KW_STYLE_HIERARCHICAL);
  EXPECT_EQ(batch->pHGraph()->pHTailor()->undirected(), 0);
  EXPECT_EQ(batch->pHGraph()->pHTailor()->occlude(), 0);
  // The saved graph received no options, so its circular settings are the reference. If the
  // options had gone to the style in the file, these two values would differ from it or the
  // hierarchical ones would have stayed unchanged.
  EXPECT_EQ(batch->pCGraph()->pCTailor()->occlude(), saved->pCGraph()->pCTailor()->occlude());
  EXPECT_EQ(batch->pCGraph()->pCTailor()->undirected(), saved->pCGraph()->pCTailor()->undirected());
}

TEST_F(SettingsFile, SectionFollowsTheLibrarysContentInOrder) {
  auto saved = graph();
  ASSERT_EQ(saved->writeModelFile(layout_file().c_str()), KW_OK);
  std::string text = program_run::read_file(layout_file());
  // The expected text stops at the fileDirectory key, since the value after it is the home folder
  // of the run. The fixed parts that follow are looked up separately in the rest of the text.
  const char *section =
      "// Vimmar\nOptions\n// printDestination\nPRINTER\n// printerName\nlp\n// printerCopies\n1\n"
      "// fileDirectory\n";
  std::size_t start = text.find(section);
  ASSERT_NE(start, std::string::npos) << text;
  // A start above 0 shows that the layout library's own content comes before this section.
  EXPECT_GT(start, 0u);
  std::string rest = text.substr(start);
  EXPECT_NE(rest.find("// fileName\n$VIEW.ps\n// previewCommand\n"), std::string::npos);
  // Sizes are written with six decimals, so 8.5 becomes 8.500000, and flags are written as the
  // words TRUE and FALSE.
  EXPECT_NE(rest.find("// paperWidthInch\n8.500000\n// paperHeightInch\n11.000000\n// paperBorderInch\n0.500000\n"
                      "// imageWidthInch\n5.000000\n// imageHeightInch\n5.000000\n// imageBorderInch\n0.000000\n"
                      "// EPSScaleTo\nBOTH\n// showIcons\nTRUE\n// colorPrint\nFALSE\n// overviewFullTraps\nTRUE\n"
                      "// layoutHierStretchBuses\nSHRINK\n"),
            std::string::npos)
      << rest;
}

// One key and value pair with the field it should reach. The field is returned as a double so that
// counts, flags and inches fit one table; even the largest count, 2147483647, is exact in a
// double.
struct ReadCase {
  const char *key;
  const char *value;
  std::function<double(OTKDigraph &)> field;
  double expected;
};

class SettingsLine : public SettingsFile, public ::testing::WithParamInterface<ReadCase> {};

// The file holds nothing but the one pair. The folder has to be made first because ofstream does
// not create folders, and the temporary stream is closed at the end of its statement, so the text
// is on disk before the graph reads it.
TEST_P(SettingsLine, ReadsByItsRule) {
  std::filesystem::create_directories(main_.pModelFileDir()->pString());
  std::ofstream(layout_file()) << GetParam().key << "\n" << GetParam().value << "\n";
  auto read = std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogLayout, kStyleFromFile, 1, 0, nullptr));
  EXPECT_DOUBLE_EQ(GetParam().field(*read), GetParam().expected);
}

double copies(OTKDigraph &g) { return OTKPSControlCastDown(g.pPSControl())->printerCopies(); }
double color(OTKDigraph &g) { return OTKPSControlCastDown(g.pPSControl())->colorVMR(); }
double icons(OTKDigraph &g) { return OTKPSControlCastDown(g.pPSControl())->showIcons(); }
double scale(OTKDigraph &g) { return OTKPSControlCastDown(g.pPSControl())->EPSScaleTo(); }
double destination(OTKDigraph &g) { return OTKPSControlCastDown(g.pPSControl())->printDest(); }
double paper(OTKDigraph &g) { return OTKPSControlCastDown(g.pPSControl())->paperWidthInch(); }
double buses(OTKDigraph &g) { return g.pOTKTailor()->layoutHierStretchBuses(); }
double traps(OTKDigraph &g) { return g.pOTKTailor()->overviewFullTraps(); }
double multiplier(OTKDigraph &g) { return g.pCGraph()->pCTailor()->nodeSpacingMultiplier(); }

// Counts read their leading digits and are held between 1 and 2147483647: "4x" gives 4, "many" and
// -3 give 1. Flags accept the exact word TRUE; "yes" turns overviewFullTraps off although its
// default is on. Words are case sensitive, so "ASIS" gives 2 but "asis" falls back to 1. A size
// that is no number becomes 0.0 and not the default 8.5. An unknown key leaves the settings as
// they were.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsLine,
    ::testing::Values(ReadCase{"// printerCopies", "0", copies, 1}, ReadCase{"// printerCopies", "-3", copies, 1},
                      ReadCase{"// printerCopies", "many", copies, 1}, ReadCase{"// printerCopies", "4x", copies, 4},
                      ReadCase{"// printerCopies", "99999999999999999999", copies, 2147483647},
                      ReadCase{"// colorPrint", "true", color, 0}, ReadCase{"// colorPrint", "TRUE", color, 1},
                      ReadCase{"// showIcons", "FALSE", icons, 0}, ReadCase{"// EPSScaleTo", "height", scale, 3},
                      ReadCase{"// EPSScaleTo", "WIDTH", scale, 1}, ReadCase{"// EPSScaleTo", "ACTUAL_SIZE", scale, 0},
                      ReadCase{"// printDestination", "PREVIEW", destination, 2},
                      ReadCase{"// printDestination", "FAX", destination, 0},
                      ReadCase{"// paperWidthInch", "9.25", paper, 9.25},
                      ReadCase{"// paperWidthInch", "wide", paper, 0.0},
                      ReadCase{"// layoutHierStretchBuses", "ASIS", buses, 2},
                      ReadCase{"// layoutHierStretchBuses", "STRETCH", buses, 0},
                      ReadCase{"// layoutHierStretchBuses", "asis", buses, 1},
                      ReadCase{"// overviewFullTraps", "yes", traps, 0},
                      // Keys of the layout library's own part are handed on to it.
                      ReadCase{"// circular.nodeSpacingMultiplier", "2.5", multiplier, 2.5},
                      ReadCase{"// nobody.knows", "7", copies, 1}));

// No settings file is written here, so asking for it to be read must leave a usable graph with the
// home folder as print folder.
TEST_F(SettingsFile, MissingFileKeepsTheDefaults) {
  auto read = std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogPrint, kStyleFromFile, 1, 0, nullptr));
  EXPECT_EQ(read->layoutStyle(), KW_STYLE_HIERARCHICAL);
  EXPECT_STREQ(writer(*read)->pFileDirectory()->pString(), environment_.home().c_str());
  EXPECT_STREQ(writer(*read)->pFileName()->pString(), "$VIEW.ps");
  // The name "net" gets the ending .ps. The empty name that follows is refused, and it also puts
  // $VIEW.ps back, which shows because "net.ps" was set just before.
  EXPECT_EQ(writer(*read)->setFilePrintFields("/d", "net"), kVmrOk);
  EXPECT_STREQ(writer(*read)->pFileName()->pString(), "net.ps");
  EXPECT_EQ(writer(*read)->setFilePrintFields("/d", ""), kVmrFailed);
  EXPECT_STREQ(writer(*read)->pFileName()->pString(), "$VIEW.ps");
}

}  // namespace
