// The Layout dialog under Xvfb with the stand-in console showing a seeded
// view: panels filled from and written to the settings, the settings file,
// Apply, Undo and redo read back through the database library, refused
// undos, the notices (answered from a script) and the controls that act at once.
#include "xtest_driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <Xm/TextF.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OTKDigraph.h"
#include "OTKDlgLayout.h"
#include "OTKMain.h"
#include "console_harness.h"
#include "control_set_key.h"
#include "otkdb.h"
#include "otkdlgabout_popup1_objects.h"
#include "otkdlglayout_popup1_objects.h"
#include "trellik/notifier.h"
#include "vmr_results.h"
#include "typed_field_rows.h"
#include "vmr_test_support.h"

namespace {

using otk_testing::ConsoleWindow;
using Positions = std::map<std::string, std::vector<int>>;

// The part after the colon is the view the dialog takes as shown, and the name in parentheses
// matches the user set in SetUp(). A case switches views by sending the same title with another
// view name.
const char *kConsoleTitle = "Ostrak Manager (tester): Net";

// The widget set is global, so the table cases can reach the fields from lambdas that know nothing
// of the fixture.
otkdlglayout_popup1_objects &L() { return Otkdlglayout_popup1; }

// Waits for what another process does: no event of ours may come to look again.
bool poll_until(const std::function<bool()> &done, int tries = 300) {
  // The limit counts tries, and settle() runs between them, so the longest wait depends on how
  // long settle() takes.
  for (int i = 0; i < tries; ++i) {
    if (done()) return true;
    xtest::settle();
  }
  // Looks once more, since the last settle() may have brought what was awaited.
  return done();
}

// Every element's position in the view, read with the database library.
Positions positions_in(const char *view) {
  // Stays empty when the view cannot be enumerated, which a comparison with real positions then
  // shows.
  Positions found;
  void *handle = otkdb_enumerate_elements(view, 0);
  if (!handle) return found;
  // The names are copied and the enumeration closed before any element is read.
  std::vector<std::string> names;
  while (const char *name = otkdb_get_next_element(handle)) names.emplace_back(name);
  otkdb_free_enumeration_handle(handle);
  for (const std::string &name : names) {
    otkdb_buffer buf;
    std::vector<int> at(5);
    // An element that cannot be read or has no place in the view is left out of the map, so a
    // removed element shows as a missing key.
    if (otkdb_read(name.c_str(), buf) && otkdb_get_view(buf, view, &at[0], &at[1], &at[2], &at[3], &at[4]))
      found[name] = at;
  }
  return found;
}

// Pixels of the Layout window's footer that differ from its background,
// as the X server has them now.
int footer_ink() {
  trellik::Frame &frame = *L().popup1;
  // The footer is the strip below the content area, down to the window's lower edge.
  const int top = frame.content_height();
  Display *display = trellik::display();
  XImage *image = XGetImage(display, frame.x_window(), 0, top, frame.width(), frame.height() - top, AllPlanes, ZPixmap);
  // A failed read gives -1, which passes neither a check for no ink nor one for some ink.
  if (!image) return -1;
  // The strip's top left pixel serves as the background, so the footer text must not reach that
  // corner.
  const unsigned long background = XGetPixel(image, 0, 0);
  int ink = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) ink += XGetPixel(image, x, y) != background;
  XDestroyImage(image);
  return ink;
}

class LayoutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    // The toolkit key is made once per process and shared by the cases that follow.
    if (INSTANCE == 0) INSTANCE = trellik::create_key();
    // Must be set before readOTKUserName(). The name comes back in the window title,
    // "Vimmar(tester)".
    setenv("OTK_NAME", "tester", 1);
    record_ = environment_.home() + "/notices";
    setenv("TRELLIK_NOTICE_ANSWERS", answers().c_str(), 1);
    setenv("TRELLIK_NOTICE_RECORD", record_.c_str(), 1);
    ASSERT_TRUE(environment_.load("network.otk"));
    ASSERT_TRUE(otkdb_open());
    startConsole();
    main_.readHomeDirectory();
    main_.readOTKUserName();
    main_.readDefaultFileNames();
    main_.pOTKIconDirectory()->pString(OTK_SOURCE_DIR "/share/icons");
    main_.pOTKConsole()->init("tester");
    // The settings path is known once readDefaultFileNames() has run. No case writes this file by
    // hand: its presence means that the dialog saved.
    settings_ = main_.pLayoutModelFile()->pString();
  }

  void TearDown() override {
    // A case may have closed the window itself, or have stopped before it was made.
    if (dialog_ && L().popup1 && !L().popup1->destroyed()) L().popup1->destroy();
    // Lets the events of the destroyed window be handled while the dialog object still exists.
    if (trellik::has_display()) xtest::settle();
    dialog_.reset();
  }

  void startConsole() {
    console_ = std::make_unique<ConsoleWindow>(std::vector<std::string>{"-title", kConsoleTitle});
    ASSERT_TRUE(console_->running());
  }

  // Opens the dialog in the style of the settings file (or the one given).
  void open(int style = -1) {
    dialog_ = std::make_unique<OTKDlgLayout>();
    ASSERT_EQ(dialog_->init(&main_, 0, nullptr), kVmrOk);
    // The graph exists after init(), so its style can be asked for here and not earlier.
    ASSERT_EQ(dialog_->openTailorDialog(style < 0 ? graph()->layoutStyle() : style), kVmrOk);
    xtest::show(*L().popup1);
  }

  OTKDigraph *graph() { return dialog_->pOTKDigraph(); }
  // The answer to the next notice, by its button's label.
  // The toolkit counts the notices of the whole process: one file of answers serves every case.
  static const std::string &answers() {
    static vmr_test::TemporaryFolder folder;
    static const std::string path = folder.path() + "/answers";
    return path;
  }
  // Adds to the end, because the toolkit's count runs on through the process: starting the file
  // anew would put the answers out of step with the notices.
  void answer(const std::string &button) { std::ofstream(answers(), std::ios::app) << button << "\n"; }
  // A notice takes one line, since its line breaks are recorded as a backslash and an n. That is
  // why cases look for "\\n" in the text.
  std::vector<std::string> notices() {
    std::ifstream in(record_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static void press(trellik::Button *button) {
    ASSERT_TRUE(button->active());
    xtest::click(button->control());
    // The window is busy while a handler works, so the case goes on once the press has had its
    // effect.
    xtest::wait_for([] { return !L().popup1->busy(); });
  }
  // Presses the button while another program holds the database lock, the
  // notice answered; what was written on standard error.
  std::string pressWhileLockedElsewhere(trellik::Button *button) {
    // The lock is held until this function returns, so the caller can read the database again
    // straight away.
    vmr_test::LockHolder holder(environment_.database());
    EXPECT_TRUE(holder.held());
    answer("Ok");
    testing::internal::CaptureStderr();
    press(button);
    return testing::internal::GetCapturedStderr();
  }
  // The frame is as high as the top panel and the style panel fitted to its items, plus 2.
  static bool framedBy(trellik::Panel *panel) {
    int stretched = panel->height();
    // Fitting changes the panel, so its stretched height is noted before and put back after
    // measuring.
    panel->fit_height();
    int fitted = panel->height();
    panel->set_height(stretched);
    return L().popup1->content_height() == L().controls1->height() + fitted + 2 && panel->bottom() == L().popup1->content_height();
  }
  static void chooseStyle(int style) {
    xtest::click(L().setting1->control());
    // The style number serves as the index of the menu choice as well.
    xtest::click(L().setting1->choice_widget(style));
    xtest::wait_for([style] { return L().setting1->value() == style; });
  }
  static bool undoActive() {
    return L().layCircUndo->active() && L().layHierUndo->active() && L().laySymmUndo->active();
  }
  // Not the opposite of undoActive(): if the three buttons disagree, both functions return false
  // and the case fails either way.
  static bool undoInactive() {
    return !L().layCircUndo->active() && !L().layHierUndo->active() && !L().laySymmUndo->active();
  }
  bool settingsSaved() const { return std::filesystem::exists(settings_); }
  // A graph made from the settings file alone, as the next run of the program reads it.
  std::unique_ptr<OTKDigraph> savedSettings() {
    // The caller owns the new graph. It shares nothing with the dialog's graph, so a value found
    // in it must have come through the file.
    return std::unique_ptr<OTKDigraph>(main_.newOTKDigraph(kDialogLayout, kStyleFromFile, 1, 0, nullptr));
  }

  // Members are destroyed in reverse order, so the dialog goes before the console, the main object
  // and the environment it works with.
  vmr_test::TestEnvironment environment_;
  OTKMain main_;
  std::unique_ptr<ConsoleWindow> console_;
  std::unique_ptr<OTKDlgLayout> dialog_;
  std::string record_;
  std::string settings_;
};

TEST_F(LayoutDialog, OpensWithTheUserInItsTitleAndTheStylesPanel) {
  open(KW_STYLE_SYMMETRIC);
  EXPECT_EQ(L().popup1->title(), "Vimmar(tester)");
  EXPECT_EQ(Otkdlgabout_popup1_objects.versionString->text(), "Ostrak Manager 2.3, Morvane 2.x");
  EXPECT_EQ(L().setting1->value(), KW_STYLE_SYMMETRIC);
  // The style panels are controls2 for circular, controls3 for hierarchical and controls4 for
  // symmetric; one of them is shown at a time.
  EXPECT_TRUE(L().controls4->shown());
  EXPECT_FALSE(L().controls2->shown());
  EXPECT_FALSE(L().controls3->shown());
  EXPECT_TRUE(framedBy(L().controls4));
  EXPECT_TRUE(undoInactive());
}

TEST_F(LayoutDialog, PanelsShowTheSettingsConverted) {
  open();
  OTKDigraph *g = graph();
  KWCTailor *c = g->pCGraph()->pCTailor();
  c->nodeSpacingMultiplier(1.5);
  c->clusterByIPAddress(1);
  c->clusterByGroupID(0);
  c->edgeDegree(7);
  KWHTailor *h = g->pHGraph()->pHTailor();
  h->hlevelJustification(1);
  h->minimumSlopePercent(30);
  h->staggerEndNodes(1);
  h->staggerEndNodesBy(40);
  h->pHLevelFramePercent()->framePercent(150);
  KWSTailor *s = g->pSGraph()->pSTailor();
  s->regularNodeFramePercent(20);
  s->epsilon(0.5);
  s->randomSeed(9);
  s->useSavedCoordinates(1);
  g->pOTKTailor()->layoutHierStretchBuses(kBusesAsIs);
  // The settings were changed behind the panels, which follow once these calls refill them.
  dialog_->setCircPanelFields(&L(), g);
  dialog_->setHierPanelFields(&L(), g);
  dialog_->setSymmPanelFields(&L(), g);

  // The field shows forty times the multiplier: 1.5 gives 60.
  EXPECT_EQ(L().layCircNodeSpaceSpin->value(), 60);
  EXPECT_EQ(L().layCircDegreeEntry->number(), 7);
  // The value is a set of bits, one for each box: 1 is the IP address box and 2 the group box.
  EXPECT_EQ(L().layCircClusterMethod->value(), 1);
  EXPECT_TRUE(L().layCircNetmaskButton->active());
  EXPECT_FALSE(L().layCircClusterButton->active());
  EXPECT_EQ(L().layHierJustification->value(), 0) << "a justification of 1 shows the first choice";
  // Stored as a percentage, shown as a fraction with two decimals: 30 gives "0.30".
  EXPECT_EQ(L().layHierMinSlopeSpin->value(), "0.30");
  EXPECT_EQ(L().layHierLevelFrameSpin->value(), 150);
  EXPECT_EQ(L().layHierStretchBuses->value(), kBusesAsIs);
  EXPECT_EQ(L().layHierStaggerEndNodes->value(), 1);
  EXPECT_TRUE(L().layHierStaggerEndNodesBy->active());
  EXPECT_TRUE(L().layHierPixelMessage->active());
  EXPECT_EQ(L().layHierStaggerEndNodesBy->number(), 40);
  // The field shows the percentage plus 40, so 20 gives 60.
  EXPECT_EQ(L().laySymmEdgeMultiplier->value(), 60);
  // The field counts in quarters: an epsilon of 0.5 gives 2.
  EXPECT_EQ(L().laySymmEpsilon->value(), 2);
  EXPECT_EQ(L().laySymmSeed->value(), 9);
  EXPECT_EQ(L().laySymmSaveCoord->value(), 1);

  // Switching staggering off greys out the distance and its unit text together.
  h->staggerEndNodes(0);
  dialog_->setHierPanelFields(&L(), g);
  EXPECT_FALSE(L().layHierStaggerEndNodesBy->active());
  EXPECT_FALSE(L().layHierPixelMessage->active());
}

// One change to a panel and the setting it must lead to. The reader takes the graph as an argument
// because it is used twice, on the dialog's graph and on one made from the saved file. Values are
// compared as double, so whole numbers and fractions fit one table.
struct WriteCase {
  const char *name;
  int style;
  std::function<void()> set;
  std::function<double(OTKDigraph &)> stored;
  double expected;
  const char *slope_shown;  // the minimum slope field after the write, or null
  friend void PrintTo(const WriteCase &c, std::ostream *out) { *out << c.name; }
};

class PanelWrite : public LayoutDialog, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PanelWrite, StoresTheConvertedValueAndSavesTheFile) {
  open();
  // Starts the slope at 30, so that text which is refused (30 stays) can be told from text which
  // counts as 0.
  graph()->pHGraph()->pHTailor()->minimumSlopePercent(30);
  dialog_->setHierPanelFields(&L(), graph());
  GetParam().set();
  // No file exists yet, so the one found later was written by the call below.
  ASSERT_FALSE(settingsSaved());
  switch (GetParam().style) {
    case KW_STYLE_CIRCULAR: dialog_->writeCircDefaults(&L()); break;
    case KW_STYLE_HIERARCHICAL: dialog_->writeHierDefaults(&L()); break;
    default: dialog_->writeSymmDefaults(&L()); break;
  }
  EXPECT_DOUBLE_EQ(GetParam().stored(*graph()), GetParam().expected);
  if (GetParam().slope_shown) {
    EXPECT_EQ(L().layHierMinSlopeSpin->value(), GetParam().slope_shown);
  }
  ASSERT_TRUE(settingsSaved());
  EXPECT_DOUBLE_EQ(GetParam().stored(*savedSettings()), GetParam().expected) << "read back from the settings file";
}

// The reverse of the panel's conversion: a field of 60 stores 60 / 40 = 1.5, while 10 would give
// 0.25 and is raised to 1.0.
double multiplier(OTKDigraph &g) { return g.pCGraph()->pCTailor()->nodeSpacingMultiplier(); }
// A field of "0.3" stores 30. Empty or blank text stores 0, "ab" and "nan" keep the former 30, and
// 99999 is held at 9999, shown as "99.99".
double slope(OTKDigraph &g) { return g.pHGraph()->pHTailor()->minimumSlopePercent(); }

// Further conversions in the table: epsilon 3 is 3 / 4 = 0.75, and an edge multiplier of 60 is 60
// - 40 = 20. Frame percentages count against 64, so 50 gives 32, 100 gives 64 and 150 gives 96.
// For the justification the first two choices are swapped against the stored numbers: choice 0
// stores 1 and choice 1 stores 0.
INSTANTIATE_TEST_SUITE_P(
    Conversions, PanelWrite,
    ::testing::Values(
        WriteCase{"Spacing60", KW_STYLE_CIRCULAR, [] { L().layCircNodeSpaceSpin->set_value(60); }, multiplier, 1.5,
                  nullptr},
        WriteCase{"Spacing10", KW_STYLE_CIRCULAR, [] { L().layCircNodeSpaceSpin->set_value(10); }, multiplier, 1.0,
                  nullptr},
        WriteCase{"GroupsAutomated", KW_STYLE_CIRCULAR, [] { L().layCircClusterMethod->set_value(2); },
                  [](OTKDigraph &g) {
                    const KWCTailor *c = g.pCGraph()->pCTailor();
                    // Packs three flags into the digits of one number. 101 means by group on, by
                    // address off, automatic group numbers on.
                    return c->clusterByGroupID() * 100 + c->clusterByIPAddress() * 10 + c->automateGroupIDs();
                  },
                  101, nullptr},
        WriteCase{"Epsilon3", KW_STYLE_SYMMETRIC, [] { L().laySymmEpsilon->set_value(3); },
                  [](OTKDigraph &g) { return g.pSGraph()->pSTailor()->epsilon(); }, 0.75, nullptr},
        WriteCase{"FramePercent60", KW_STYLE_SYMMETRIC, [] { L().laySymmEdgeMultiplier->set_value(60); },
                  [](OTKDigraph &g) { return g.pSGraph()->pSTailor()->regularNodeFramePercent(); }, 20, nullptr},
        WriteCase{"LevelFrame50", KW_STYLE_HIERARCHICAL, [] { L().layHierLevelFrameSpin->set_value(50); },
                  [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->hlevelSpacing(); }, 32, nullptr},
        WriteCase{"LevelFrame150", KW_STYLE_HIERARCHICAL, [] { L().layHierLevelFrameSpin->set_value(150); },
                  [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->hlevelSpacing(); }, 96, nullptr},
        WriteCase{"NodeFrame100", KW_STYLE_HIERARCHICAL, [] { L().layHierNodeFrameSpin->set_value(100); },
                  [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->hnodeSpacing(); }, 64, nullptr},
        WriteCase{"SecondChoiceIsCentred", KW_STYLE_HIERARCHICAL, [] { L().layHierJustification->set_value(1); },
                  [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->hlevelJustification(); }, 0, nullptr},
        WriteCase{"FirstChoiceIsTop", KW_STYLE_HIERARCHICAL, [] { L().layHierJustification->set_value(0); },
                  [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->hlevelJustification(); }, 1, nullptr},
        WriteCase{"SlopeNumber", KW_STYLE_HIERARCHICAL, [] { L().layHierMinSlopeSpin->set_value("0.3"); }, slope, 30,
                  "0.30"},
        WriteCase{"SlopeEmpty", KW_STYLE_HIERARCHICAL, [] { L().layHierMinSlopeSpin->set_value(""); }, slope, 0,
                  "0.00"},
        WriteCase{"SlopeBlank", KW_STYLE_HIERARCHICAL, [] { L().layHierMinSlopeSpin->set_value("  "); }, slope, 0,
                  "0.00"},
        WriteCase{"SlopeNotANumber", KW_STYLE_HIERARCHICAL, [] { L().layHierMinSlopeSpin->set_value("ab"); }, slope,
                  30, "0.30"},
        WriteCase{"SlopeNan", KW_STYLE_HIERARCHICAL, [] { L().layHierMinSlopeSpin->set_value("nan"); }, slope, 30,
                  "0.30"},
        // Too steep for the field: the steepest it holds, shown as stored.
        WriteCase{"SlopeHuge", KW_STYLE_HIERARCHICAL, [] { L().layHierMinSlopeSpin->set_value("99999"); }, slope,
                  9999, "99.99"},
        WriteCase{"StaggerOn", KW_STYLE_HIERARCHICAL,
                  [] {
                    L().layHierStaggerEndNodes->set_value(1);
                    L().layHierStaggerEndNodesBy->set_number(64);
                  },
                  [](OTKDigraph &g) {
                    // Checks the switch and the distance at once: 1 * 1000 + 64 = 1064.
                    return g.pHGraph()->pHTailor()->staggerEndNodes() * 1000 + g.pHGraph()->pHTailor()->staggerEndNodesBy();
                  },
                  1064, nullptr},
        WriteCase{"BusesAsIs", KW_STYLE_HIERARCHICAL, [] { L().layHierStretchBuses->set_value(2); },
                  [](OTKDigraph &g) { return g.pOTKTailor()->layoutHierStretchBuses(); }, 2, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LayoutDialog, ApplyUndoUndoEndsWithTheApplysPositionsAndTheUndoPressSettings) {
  open(KW_STYLE_HIERARCHICAL);
  const Positions before = positions_in("Net");
  ASSERT_EQ(before.size(), 16u);
  // Differs from the value of 100 the settings start with, so the undo has a setting to bring back
  // as well as positions.
  L().layHierLevelFrameSpin->set_value(150);
  press(L().layHierApply);
  EXPECT_EQ(L().popup1->left_footer(), " ");
  ASSERT_TRUE(undoActive());
  // Kept to compare with the second Undo, which must end at exactly these positions.
  const Positions applied = positions_in("Net");
  EXPECT_NE(applied, before);
  EXPECT_EQ(dialog_->undoViewName(), "Net");
  EXPECT_EQ(savedSettings()->pHGraph()->pHTailor()->pHLevelFramePercent()->framePercent(), 150);

  // The panel holds 200 when Undo is pressed: the settings before Apply come back.
  L().layHierLevelFrameSpin->set_value(200);
  press(L().layHierUndo);
  EXPECT_EQ(positions_in("Net"), before);
  // 100 is the value from before Apply; the 200 in the panel is set aside for the redo.
  EXPECT_EQ(L().layHierLevelFrameSpin->value(), 100);
  EXPECT_EQ(savedSettings()->pHGraph()->pHTailor()->pHLevelFramePercent()->framePercent(), 100);
  EXPECT_TRUE(undoActive());

  press(L().layHierUndo);
  EXPECT_EQ(positions_in("Net"), applied) << "a second Undo redoes";
  // The redo joins two moments: the positions come from Apply, the settings from the panel as it
  // stood when Undo was first pressed. So 200 is shown here and not the 150 that was laid out
  // with.
  EXPECT_EQ(L().layHierLevelFrameSpin->value(), 200);
  EXPECT_EQ(L().popup1->left_footer(), " ");
  EXPECT_TRUE(notices().empty());
}

TEST_F(LayoutDialog, UndoBringsBackTheStyleOfThePanelPressed) {
  open(KW_STYLE_HIERARCHICAL);
  const Positions before = positions_in("Net");
  // Changes the panel alone. The graph takes the circular style when Apply is pressed.
  chooseStyle(KW_STYLE_CIRCULAR);
  press(L().layCircApply);
  EXPECT_EQ(graph()->layoutStyle(), KW_STYLE_CIRCULAR);
  EXPECT_EQ(savedSettings()->layoutStyle(), KW_STYLE_CIRCULAR);
  press(L().layCircUndo);
  EXPECT_EQ(positions_in("Net"), before);
  // The undo restores the style along with the positions, so the window leaves the panel whose
  // button was pressed and shows the hierarchical one.
  EXPECT_EQ(L().setting1->value(), KW_STYLE_HIERARCHICAL);
  EXPECT_TRUE(L().controls3->shown());
  EXPECT_FALSE(L().controls2->shown());
}

// A change to the console after a layout, and how the following Undo must be turned down: with a
// notice, with a footer, or with one of them left empty.
struct RefusalCase {
  const char *name;
  // What happens to the console between the layout and the undo.
  std::function<void(LayoutDialog &, ConsoleWindow &)> change;
  const char *notice;  // start of the notice text, or "" for none
  const char *footer;
  friend void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }
};

// The helpers are public because the case table calls them from lambdas outside the class, which
// get the fixture as a LayoutDialog and cast it back.
class RefusedUndo : public LayoutDialog, public ::testing::WithParamInterface<RefusalCase> {
 public:
  ConsoleWindow &console() { return *console_; }
  // The new console comes up before the old one goes, so that its windows are new ones.
  void restart() {
    // startConsole() replaces console_, which would end the old console at once, so the old one is
    // moved out first.
    std::unique_ptr<ConsoleWindow> old = std::move(console_);
    startConsole();
    old->close();
    waitUntilConsoleGone();
    // Both windows stand at the screen's corner: the dialog comes back on top.
    XRaiseWindow(trellik::display(), L().popup1->x_window());
    // Gives the server time to raise the window; until then a click could land on the console
    // lying over it.
    xtest::settle();
  }
  // The netmask button checks the console too, and so takes the news of a view switch.
  // Home holds no node with an IP address: the netmask pop-up gives its notice and stays
  // away; that notice is answered and then left out of the record.
  void openNetmask() {
    // The answer is used up by the notice of the netmask button, so the Undo that follows needs an
    // answer of its own.
    answer("Ok");
    testing::internal::CaptureStderr();
    dialog_->layCircNetmaskButton(&L());
    testing::internal::GetCapturedStderr();
    // Proves that the view switch has been taken in before Undo is pressed, which is the point of
    // this case.
    EXPECT_STREQ(main_.pOTKConsole()->pCurrentOTKViewName()->pString(), "Home");
    std::vector<std::string> shown = notices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("None of the nodes in this view have valid IP addresses."), std::string::npos);
    // Empties the record, so that the case still counts exactly one notice for the Undo.
    std::ofstream(record_, std::ios::trunc);
  }
  void close() {
    console_->close();
    waitUntilConsoleGone();
  }
  // The server forgets a client's windows a moment after the client has gone.
  void waitUntilConsoleGone() {
    // The main object has not looked for a console again, so this is still the window of the one
    // that was closed.
    const OTKXWindow *frame = main_.pOTKConsole()->pOTKFrameWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(poll_until([frame] { return !frame->exist(); }));
  }
};

TEST_P(RefusedUndo, DropsTheUndoDataAndWritesNothing) {
  open(KW_STYLE_HIERARCHICAL);
  press(L().layHierApply);
  ASSERT_TRUE(undoActive());
  const Positions net = positions_in("Net");
  // The view now shown is checked too: positions kept for Net must not end up in Home.
  const Positions home = positions_in("Home");
  GetParam().change(*this, *console_);
  // An answer is given only when a notice is expected. A spare line would be taken by a later
  // notice.
  if (*GetParam().notice) answer("Ok");
  press(L().layHierUndo);
  EXPECT_EQ(positions_in("Net"), net);
  EXPECT_EQ(positions_in("Home"), home);
  EXPECT_TRUE(undoInactive());
  // Both kept graphs go, the one with the former positions and the one with the layout's, so
  // neither undo nor redo remains.
  EXPECT_EQ(dialog_->pOTKPrevDBDigraph(), nullptr);
  EXPECT_EQ(dialog_->pOTKPrevLayDigraph(), nullptr);
  std::vector<std::string> shown = notices();
  if (*GetParam().notice) {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].find(std::string("Vimmar:\\n\\n") + GetParam().notice), 0u) << shown[0];
  } else {
    EXPECT_TRUE(shown.empty());
  }
  // An empty string in the table means that the footer is not checked.
  if (*GetParam().footer) {
    EXPECT_EQ(L().popup1->left_footer(), GetParam().footer);
  }
  // Calls the handler directly, because the button is inactive and press() would fail on it.
  EXPECT_EQ(dialog_->layHierUndo(&L()), kVmrNothingDone) << "nothing is left to undo";
}

void switch_view(LayoutDialog &, ConsoleWindow &console) {
  // The new title is the whole change: no other message tells the dialog of the switch.
  ASSERT_TRUE(console.send("title Ostrak Manager (tester): Home"));
}

INSTANTIATE_TEST_SUITE_P(
    Console, RefusedUndo,
    ::testing::Values(
        RefusalCase{"ViewSwitched", switch_view, "You have changed views since the previous layout.", ""},
        // Another button saw the switch first: the view of the kept positions still tells.
        RefusalCase{"SwitchSeenByAnEarlierCheck",
                    [](LayoutDialog &dialog, ConsoleWindow &console) {
                      switch_view(dialog, console);
                      // The cast holds because the table is run by RefusedUndo cases and no
                      // others.
                      static_cast<RefusedUndo &>(dialog).openNetmask();
                    },
                    "You have changed views since the previous layout.", ""},
        RefusalCase{"ConsoleRestarted", [](LayoutDialog &dialog, ConsoleWindow &) {
                      static_cast<RefusedUndo &>(dialog).restart();
                    },
                    "You have restarted the Ostrak Manager Console since", ""},
        RefusalCase{"ConsoleGone", [](LayoutDialog &dialog, ConsoleWindow &) {
                      static_cast<RefusedUndo &>(dialog).close();
                    },
                    "", "Unable to find OTK Console on desktop."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LayoutDialog, UndoThatCannotWriteBackKeepsItsPositionsForAnotherTry) {
  open(KW_STYLE_HIERARCHICAL);
  const Positions before = positions_in("Net");
  press(L().layHierApply);
  const Positions applied = positions_in("Net");
  {
    std::string errors = pressWhileLockedElsewhere(L().layHierUndo);
    // Two messages are expected, the reason from the database and the consequence naming the view.
    EXPECT_NE(errors.find("otk_vmr error: data base lock failed.\n"), std::string::npos);
    EXPECT_NE(errors.find("otk_vmr error: the positions before the layout of view 'Net' could not be written back"),
              std::string::npos)
        << errors;
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].find("Vimmar:\\n\\nOstrak Manager database lock failed."), 0u);
  }
  EXPECT_EQ(positions_in("Net"), applied);
  // Unlike a refused undo, a failed write keeps the undo data, so the user can press again.
  EXPECT_TRUE(undoActive());
  press(L().layHierUndo);
  EXPECT_EQ(positions_in("Net"), before) << "the kept positions are written once the lock can be had";
}

// Another program has made its change under the lock before Apply and
// commits it once the window has read the view and lays it out.
TEST_F(LayoutDialog, ApplyPutsBackNothingAnotherProgramTakesAwayWhileItRuns) {
  open(KW_STYLE_HIERARCHICAL);
  const Positions before = positions_in("Net");
  vmr_test::HeldChange change([] { return vmr_test::take_out_of_view("dev2", "Net") && otkdb_delete("dev1"); });
  ASSERT_TRUE(change.held());
  // Set once the press is over. It lets the waiting thread give up when no layout came, so that
  // join() returns.
  std::atomic<bool> pressed = false;
  bool committed = false;
  std::time_t started = std::time(nullptr);
  std::thread other([&] {
    // The commit comes after the layout has been seen to run, when the dialog has read the view
    // with dev1 and dev2 still in it.
    committed = vmr_test::wait_for_layout(getpid(), started, [&] { return pressed.load(); }) && change.commit();
  });
  testing::internal::CaptureStderr();
  press(L().layHierApply);
  pressed = true;
  // Must come before committed is read: it is a plain bool, and the join makes the other thread's
  // write visible here.
  other.join();
  std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(committed);
  // Elements that vanished are passed over, not reported as failed writes.
  EXPECT_EQ(errors.find("failed"), std::string::npos) << errors;
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(L().popup1->left_footer(), " ");
  EXPECT_TRUE(undoActive());
  Positions after = positions_in("Net");
  EXPECT_EQ(after.count("dev1") + after.count("dev2"), 0u) << "put back";
  EXPECT_EQ(after.size(), before.size() - 2);
  // Every other element is stored where the layout put it; a link has no place of its own.
  for (const auto &[name, at] : after) {
    if (name == "left-right") continue;
    // A position equal to the old one would mean that the layout's result was not written for this
    // element.
    EXPECT_NE(at, before.at(name)) << name;
  }
}

TEST_F(LayoutDialog, UndoPutsBackNothingAnotherProgramTookAwaySinceApply) {
  open(KW_STYLE_HIERARCHICAL);
  Positions before = positions_in("Net");
  press(L().layHierApply);
  {
    // Both kinds of removal are tried: dev2 leaves the view but stays in the database, while dev1
    // is deleted.
    vmr_test::HeldChange change([] { return vmr_test::take_out_of_view("dev2", "Net") && otkdb_delete("dev1"); });
    ASSERT_TRUE(change.commit());
  }
  testing::internal::CaptureStderr();
  press(L().layHierUndo);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("failed"), std::string::npos) << errors;
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(L().popup1->left_footer(), " ");
  // The expected result is the old state without the two removed elements, so one comparison
  // covers both the restored and the missing ones.
  before.erase("dev1");
  before.erase("dev2");
  EXPECT_EQ(positions_in("Net"), before) << "the others are back where they were, dev1 and dev2 stay away";
}

TEST_F(LayoutDialog, ApplyThatCannotWriteBackKeepsTheUndoPositions) {
  open(KW_STYLE_HIERARCHICAL);
  const Positions before = positions_in("Net");
  std::string errors = pressWhileLockedElsewhere(L().layHierApply);
  EXPECT_NE(errors.find("otk_vmr error: data base lock failed.\n"), std::string::npos) << errors;
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(positions_in("Net"), before);
  // The positions are kept before the write is tried, so Undo is on offer although the write
  // failed.
  EXPECT_TRUE(undoActive());
  EXPECT_EQ(dialog_->undoViewName(), "Net");
}

// The window's own footers and those of its graph's layout steps are on the
// screen as soon as they are set, while the window works outside its loop.
TEST_F(LayoutDialog, ProgressFootersReachTheScreenAtOnce) {
  open();
  const std::vector<std::function<void(const char *)>> footers = {
      [this](const char *text) { dialog_->displayStatus(text); },
      [this](const char *text) { graph()->displayStatus(text); }};
  for (const auto &show : footers) {
    show(" ");
    // The blank footer gives the base line; ink found later must come from the text.
    EXPECT_EQ(footer_ink(), 0);
    // Nothing runs the event loop between this call and the reading of the pixels, so a footer
    // drawn later by the loop would be missed.
    show("Net: laying out view... ");
    EXPECT_GT(footer_ink(), 0);
  }
}

TEST_F(LayoutDialog, ApplyWithoutConsoleSavesTheSettingsOnly) {
  open(KW_STYLE_SYMMETRIC);
  const Positions before = positions_in("Net");
  console_->close();
  const OTKXWindow *frame = main_.pOTKConsole()->pOTKFrameWindow();
  ASSERT_TRUE(poll_until([frame] { return !frame->exist(); }));
  press(L().laySymmApply);
  EXPECT_EQ(L().popup1->left_footer(), "Unable to find OTK Console on desktop.");
  // The settings are saved even though no layout can follow.
  EXPECT_TRUE(settingsSaved());
  EXPECT_EQ(positions_in("Net"), before);
  // Nothing was laid out, so there is nothing to take back.
  EXPECT_TRUE(undoInactive());
}

TEST_F(LayoutDialog, AllViewsAskedNoSavesAndLaysOutNothing) {
  open(KW_STYLE_HIERARCHICAL);
  // A dump of the whole database, because this option would touch more than the view shown.
  const std::string before = environment_.dump();
  L().setting2->set_value(1);
  answer("No");
  press(L().layHierApply);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].find("Vimmar:\\n\\nYou have selected the \"Layout All Views\" option."), 0u);
  // No cancels the whole press, the saving of the settings included.
  EXPECT_FALSE(settingsSaved());
  EXPECT_EQ(environment_.dump(), before);
}

TEST_F(LayoutDialog, AllViewsAskedYesLaysOutEveryViewWithoutUndo) {
  open(KW_STYLE_HIERARCHICAL);
  // A single layout first, so that there are undo data for the second one to drop.
  press(L().layHierApply);
  ASSERT_TRUE(undoActive());
  const Positions net = positions_in("Net");
  ASSERT_TRUE(console_->send("scroll 0 0"));
  // Undo data of the single view are dropped by a layout of all views.
  graph()->pHGraph()->pHTailor()->pHNodeFramePercent()->framePercent(20);
  dialog_->setHierPanelFields(&L(), graph());
  L().setting2->set_value(1);
  answer("Yes");
  press(L().layHierApply);
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_EQ(L().setting2->value(), 0) << "the box is unchecked again";
  EXPECT_EQ(graph()->pOTKTailor()->layoutAllViews(), 0);
  EXPECT_TRUE(undoInactive());
  EXPECT_EQ(dialog_->pOTKPrevDBDigraph(), nullptr);
  EXPECT_NE(positions_in("Net"), net);
}

TEST_F(LayoutDialog, UncheckingGroupIDAsksOnlyWhileGroupClusteringIsOn) {
  open(KW_STYLE_CIRCULAR);
  KWCTailor *c = graph()->pCGraph()->pCTailor();
  // Called directly, since the state of the box is not what decides: the handler looks at the
  // setting in memory.
  EXPECT_EQ(dialog_->layCircDeselectGroupID(&L()), kVmrOk);
  EXPECT_TRUE(notices().empty()) << "group clustering is off: nothing to ask";

  // Index 1 is the group box, whose bit is 2 in the value of the control.
  Widget group_box = L().layCircClusterMethod->choice_widget(1);
  xtest::click(group_box);
  EXPECT_EQ(c->clusterByGroupID(), 1) << "checking the box switches group clustering on at once";
  EXPECT_TRUE(L().layCircClusterButton->active());

  answer("Cancel");
  xtest::click(group_box);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].find("Vimmar:\\n\\nIf you uncheck the Group ID box"), 0u);
  // The click has already cleared the box when the notice appears, so Cancel has to set it again.
  EXPECT_EQ(L().layCircClusterMethod->value(), 2) << "Cancel checks the box again";
  EXPECT_TRUE(L().layCircClusterButton->active());
  EXPECT_EQ(c->clusterByGroupID(), 1);

  answer("Ok");
  xtest::click(group_box);
  EXPECT_EQ(notices().size(), 2u);
  EXPECT_EQ(L().layCircClusterMethod->value(), 0);
  EXPECT_FALSE(L().layCircClusterButton->active());
  EXPECT_EQ(c->clusterByGroupID(), 0);

  // The IP address box only switches the netmask button; the setting waits for Apply.
  xtest::click(L().layCircClusterMethod->choice_widget(0));
  EXPECT_TRUE(L().layCircNetmaskButton->active());
  // Unlike the group box, which changes its setting at once, this one leaves the setting alone.
  EXPECT_EQ(c->clusterByIPAddress(), 0);
  xtest::click(L().layCircClusterMethod->choice_widget(0));
  EXPECT_FALSE(L().layCircNetmaskButton->active());
}

TEST_F(LayoutDialog, ResetRefillsAndDefaultsRestoreWithoutSaving) {
  open(KW_STYLE_SYMMETRIC);
  graph()->pSGraph()->pSTailor()->regularNodeFramePercent(50);
  graph()->pSGraph()->pSTailor()->randomSeed(40);
  // The panel now shows 77 while memory holds 40, so the value after Reset tells which of the two
  // was used.
  L().laySymmSeed->set_value(77);
  L().setting2->set_value(1);
  press(L().laySymmReset);
  EXPECT_EQ(L().laySymmSeed->value(), 40);
  // 50 in memory is shown as 50 + 40 = 90.
  EXPECT_EQ(L().laySymmEdgeMultiplier->value(), 90);
  EXPECT_EQ(L().setting2->value(), 0) << "Reset shows the all-views setting in memory";

  press(L().laySymmDefaults);
  EXPECT_EQ(L().laySymmEdgeMultiplier->value(), 60);
  EXPECT_EQ(L().laySymmSeed->value(), 1);
  EXPECT_EQ(graph()->pSGraph()->pSTailor()->regularNodeFramePercent(), 20);
  // Defaults changes the panel and the settings in memory, not the file.
  EXPECT_FALSE(settingsSaved()) << "nothing is written until Apply or Undo";

  // Moves two hierarchical settings away from their defaults, so that restoring them can be seen.
  graph()->pOTKTailor()->layoutHierStretchBuses(kBusesAsIs);
  graph()->pHGraph()->pHTailor()->staggerEndNodesBy(99);
  dialog_->setHierPanelFields(&L(), graph());
  chooseStyle(KW_STYLE_HIERARCHICAL);
  press(L().layHierDefaults);
  EXPECT_EQ(L().layHierStretchBuses->value(), kBusesShrink) << "\"Narrow\"";
  EXPECT_EQ(L().layHierStaggerEndNodesBy->number(), 32);
  EXPECT_EQ(graph()->layoutStyle(), KW_STYLE_HIERARCHICAL);
  EXPECT_EQ(graph()->pSGraph()->pSTailor()->randomSeed(), 1) << "other styles keep their settings";
  EXPECT_FALSE(settingsSaved());
}

TEST_F(LayoutDialog, StyleChoiceShowsOnlyThatPanelAndKeepsTheGraphsStyle) {
  open(KW_STYLE_HIERARCHICAL);
  chooseStyle(KW_STYLE_CIRCULAR);
  ASSERT_TRUE(L().controls2->shown());
  EXPECT_FALSE(L().controls3->shown());
  EXPECT_FALSE(L().controls4->shown());
  EXPECT_TRUE(framedBy(L().controls2));
  // Looking at another panel does not commit the user to its style.
  EXPECT_EQ(graph()->layoutStyle(), KW_STYLE_HIERARCHICAL);
}

// Keys typed into a numeric field and Apply: the field then shows what the settings hold.
TEST_F(LayoutDialog, NumericFieldsShowWhatApplyStores) {
  struct Field {
    int style;
    trellik::NumericField *field;
    trellik::Button *apply;
    std::function<int()> stored;
  };
  // The rows run in this order on one field and build on each other: letters are added to the 12
  // of the first row, are refused, and leave 12 stored.
  struct Typed {
    const char *what;
    bool cleared;      // the field emptied before the keys
    const char *keys;  // typed at the end of the field
    int stored;        // -1: the field's highest value
  };
  open(KW_STYLE_HIERARCHICAL);
  graph()->pHGraph()->pHTailor()->staggerEndNodes(1);
  graph()->pHGraph()->pHTailor()->staggerEndNodesBy(40);
  graph()->pCGraph()->pCTailor()->edgeDegree(7);
  dialog_->setHierPanelFields(&L(), graph());
  dialog_->setCircPanelFields(&L(), graph());
  const Field fields[] = {
      {KW_STYLE_CIRCULAR, L().layCircDegreeEntry, L().layCircApply,
       [this] { return graph()->pCGraph()->pCTailor()->edgeDegree(); }},
      {KW_STYLE_HIERARCHICAL, L().layHierStaggerEndNodesBy, L().layHierApply,
       [this] { return graph()->pHGraph()->pHTailor()->staggerEndNodesBy(); }}};
  const Typed cases[] = {{"in range", true, "12", 12},
                         {"letters", false, "abc", 12},
                         {"out of range", true, "999", -1},
                         {"empty", true, "", 0}};
  for (const Field &f : fields) {
    chooseStyle(f.style);
    for (const Typed &c : cases) {
      if (c.cleared) f.field->set_value("");
      xtest::focus(f.field->control());
      // Puts the cursor behind the last character, so the keys are added to the text and do not
      // land in front of it.
      XmTextFieldSetInsertionPosition(f.field->control(), XmTextFieldGetLastPosition(f.field->control()));
      xtest::type(c.keys);
      press(f.apply);
      // -1 stands for the field's own maximum, which differs from field to field: a number that is
      // too high is held at that limit.
      int expected = c.stored < 0 ? f.field->maximum() : c.stored;
      EXPECT_EQ(f.stored(), expected) << f.field->label() << " " << c.what;
      EXPECT_EQ(f.field->value(), std::to_string(expected)) << f.field->label() << " " << c.what;
    }
  }
}

// Every number field of the three panels, each row of keys: the field shows what the settings
// file then holds, and a second Apply, untouched, keeps both.
TEST_F(LayoutDialog, EveryNumberFieldShowsWhatItStores) {
  struct Field {
    int style;
    trellik::NumericField *field;
    trellik::Button *apply;
    std::function<int(OTKDigraph &)> stored;
  };
  open(KW_STYLE_HIERARCHICAL);
  graph()->pHGraph()->pHTailor()->staggerEndNodes(1);
  graph()->pHGraph()->pHTailor()->staggerEndNodesBy(40);
  graph()->pHGraph()->pHTailor()->minimumSlopePercent(30);
  graph()->pCGraph()->pCTailor()->edgeDegree(7);
  dialog_->setHierPanelFields(&L(), graph());
  dialog_->setCircPanelFields(&L(), graph());
  const Field fields[] = {
      {KW_STYLE_CIRCULAR, L().layCircDegreeEntry, L().layCircApply,
       [](OTKDigraph &g) { return g.pCGraph()->pCTailor()->edgeDegree(); }},
      {KW_STYLE_HIERARCHICAL, L().layHierMinSlopeSpin, L().layHierApply,
       [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->minimumSlopePercent(); }},
      {KW_STYLE_HIERARCHICAL, L().layHierStaggerEndNodesBy, L().layHierApply,
       [](OTKDigraph &g) { return g.pHGraph()->pHTailor()->staggerEndNodesBy(); }}};
  for (const Field &f : fields) {
    chooseStyle(f.style);
    // The longest number is tried first, both for its width and as the stored value the first
    // typed row starts from.
    f.field->set_number(f.field->maximum());
    EXPECT_TRUE(xtest::shows_whole(f.field->control())) << f.field->label() << " shows its longest number whole";
    press(f.apply);
    for (const vmr_test::TypedRow &row : vmr_test::typed_rows()) {
      SCOPED_TRACE(f.field->label() + ": " + row.what);
      // Read before the keys are typed, because a row may leave the present number in place.
      const int expected = row.expected(*f.field, f.field->number());
      L().popup1->set_left_footer(" ");
      vmr_test::type_row(*f.field, row);
      if (row.refused) {
        EXPECT_EQ(L().popup1->left_footer(), vmr_test::refusal_footer(*f.field));
      }
      EXPECT_TRUE(xtest::shows_whole(f.field->control())) << f.field->value();
      for (int apply = 0; apply < 2; ++apply) {
        press(f.apply);
        // Goes through the file and not the graph in memory, so saving and reading are covered
        // too.
        EXPECT_EQ(f.stored(*savedSettings()), expected) << "apply " << apply;
        // text_of() gives the field's own notation. The slope field shows a stored 30 as "0.30",
        // where plain digits would not match.
        EXPECT_EQ(f.field->value(), f.field->text_of(expected)) << "apply " << apply;
      }
    }
  }
}

TEST_F(LayoutDialog, VerticalOrientationRenamesTheChoicesAndKeepsThem) {
  open(KW_STYLE_HIERARCHICAL);
  // Set before the renaming, to show that the third choice stays selected under its new name.
  L().layHierJustification->set_value(2);
  xtest::click(L().layHierOrientation->choice_widget(1));
  EXPECT_EQ(L().layHierJustification->choice(0), "Left");
  EXPECT_EQ(L().layHierJustification->choice(2), "Right");
  EXPECT_EQ(L().layHierStretchBuses->choice(0), "Tall");
  EXPECT_EQ(L().layHierStretchBuses->choice(1), "Short");
  EXPECT_EQ(L().layHierJustification->value(), 2);
  xtest::click(L().layHierOrientation->choice_widget(0));
  EXPECT_EQ(L().layHierJustification->choice(0), "Top");
  EXPECT_EQ(L().layHierStretchBuses->choice(0), "Wide");
  // New labels change the sizes, so the widgets are laid out again before their room is measured.
  xtest::settle();
  for (trellik::Choice *choice : {L().layHierJustification, L().layHierStretchBuses}) {
    EXPECT_TRUE(xtest::has_room(choice->control())) << choice->label();
    for (int i = 0; i < choice->count(); ++i) EXPECT_TRUE(xtest::has_room(choice->choice_widget(i))) << choice->choice(i);
  }
  // 5 is neither of the two orientations: the call returns kVmrOk and leaves the names alone.
  EXPECT_EQ(dialog_->layHierOrientation(&L(), 5), kVmrOk);
  EXPECT_EQ(L().layHierJustification->choice(0), "Top") << "another value changes nothing";

  xtest::click(L().layHierStaggerEndNodes->choice_widget(0));
  EXPECT_TRUE(L().layHierStaggerEndNodesBy->active());
  EXPECT_TRUE(L().layHierPixelMessage->active());
}

TEST_F(LayoutDialog, AboutOpensPinnedOnTheScreensCentre) {
  open(KW_STYLE_CIRCULAR);
  // Puts a text in the footer, so that its clearing by the About button can be seen.
  L().popup1->set_left_footer("busy");
  trellik::Frame *about = Otkdlgabout_popup1_objects.popup1;
  ASSERT_FALSE(about->shown());
  press(L().layCircAbout);
  EXPECT_EQ(L().popup1->left_footer(), "");
  EXPECT_TRUE(about->shown());
  EXPECT_TRUE(about->pinned());
  Screen *screen = DefaultScreenOfDisplay(trellik::display());
  EXPECT_EQ(about->x(), WidthOfScreen(screen) / 2 - about->width() / 2);
  // The pop-up stands 20 pixels above the middle: on a screen 1024 high, one of height 200 starts
  // at 512 - 100 - 20 = 392.
  EXPECT_EQ(about->y(), HeightOfScreen(screen) / 2 - about->height() / 2 - 20);
}

// Once the dialog has set its texts (the About version line among them),
// every text of the Layout window's three style panels and of the About
// pop-up shows whole.
TEST_F(LayoutDialog, EveryTextOfItsWindowsShowsWhole) {
  open(KW_STYLE_CIRCULAR);
  for (int style : {KW_STYLE_CIRCULAR, KW_STYLE_HIERARCHICAL, KW_STYLE_SYMMETRIC}) {
    chooseStyle(style);
    xtest::settle();
    EXPECT_EQ(xtest::cut_texts(*L().popup1), std::vector<std::string>{}) << "style " << style;
  }
  // The symmetric panel is the last one chosen in the loop, so its About button is the one that
  // can be clicked.
  press(L().laySymmAbout);
  trellik::Frame *about = Otkdlgabout_popup1_objects.popup1;
  ASSERT_TRUE(about->shown());
  EXPECT_EQ(xtest::cut_texts(*about), std::vector<std::string>{});
}

// The main loop runs until the window goes; the deferred start clears the footer.
TEST_F(LayoutDialog, ExecRunsUntilTheWindowIsClosed) {
  struct Case {
    int style;
    int result;
  };
  // 3 is not one of the styles. The window still opens and runs until it is closed, but shows no
  // panel, and the result tells of the failure.
  for (Case c : {Case{KW_STYLE_CIRCULAR, kVmrOk}, Case{3, kVmrNoResource}}) {
    dialog_ = std::make_unique<OTKDlgLayout>();
    ASSERT_EQ(dialog_->init(&main_, 0, nullptr), kVmrOk);
    // A value the dialog does not set, so the check below fails if the timer did not run.
    std::string footer = "unset";
    bool any_panel = true;
    // Fires once, as the repeat interval is zero. It runs inside the main loop, notes what the
    // window shows and destroys it, which makes execTailorDialog() return.
    trellik::set_timer(this, std::chrono::milliseconds(400), std::chrono::microseconds(0), [&](const void *) {
      footer = L().popup1->left_footer();
      any_panel = L().controls2->shown() || L().controls3->shown() || L().controls4->shown();
      L().popup1->destroy();
    });
    EXPECT_EQ(dialog_->execTailorDialog(c.style, nullptr, nullptr), c.result);
    EXPECT_EQ(footer, " ");
    EXPECT_EQ(any_panel, c.result == kVmrOk);
    EXPECT_EQ(dialog_->pOTKDigraph(), nullptr) << "the graph goes with the window";
  }
}

// The top-level window whose title is title, or 0.
Window window_titled(Display *display, const std::string &title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  // Looks at direct children of the root window, where a window stands as long as no window
  // manager puts it into a frame of its own.
  for (unsigned i = 0; i < count && !found; ++i) {
    char *name = nullptr;
    // XFetchName() may leave the name null for an untitled window. A name it does give is freed
    // whether or not it matches.
    if (XFetchName(display, children[i], &name) && name && title == name) found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// The window manager's close: the window is asked to delete itself.
void ask_to_close(Display *display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  // A close request is a WM_PROTOCOLS message of 32-bit items whose first item is the
  // WM_DELETE_WINDOW atom.
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // The caller goes on to wait for the process without another X call, so the request must be sent
  // now; left in the buffer, it would keep both sides waiting.
  XFlush(display);
}

TEST_F(LayoutDialog, ProgramOpensTheWindowAndEndsWhenItIsClosed) {
  std::vector<std::string> words{vmr_test::kOtkVmr, "-layout", "-Gd"};
  std::vector<char *> argv;
  // The array points into the strings of words, so words must stay unchanged until the process is
  // started. The null entry marks the end.
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The child inherits the variables set in SetUp(), which is how its window title comes to hold
  // "tester".
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  Window window = 0;
  bool shown = poll_until([&] { return (window = window_titled(trellik::display(), "Vimmar(tester)")) != 0; });
  if (shown) ask_to_close(trellik::display(), window);
  int status = -1;
  // Without a window there is nothing to close, so the process is ended by a signal; otherwise
  // waitpid() could wait forever.
  if (!shown) kill(pid, SIGTERM);
  // The process is collected before the checks that may leave the function, so that it does not
  // remain behind.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(settingsSaved()) << "nothing is saved without Apply";
}

}  // namespace
