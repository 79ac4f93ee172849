// The console tracker: command and title rules, and the search and change
// mask against the stand-in console window on the test display.
// GoogleTest before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "OTKConsole.h"

#include <string>
#include <vector>

#include "console_harness.h"
#include "test_display.h"
#include "trellik/toolkit.h"

namespace {

using otk_testing::ConsoleWindow;

// expected follows strcmp: 0 is a match, 1 is none.
struct CommandCase {
  const char *command;
  int expected;
  bool warns;
};

class CommandMatch : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandMatch, MatchesTheCommandNameOrItsLastPathPart) {
  OTKConsole console;
  // Capture starts before the call and ends with GetCapturedStderr(), so the check also fails on a
  // warning that was not expected.
  testing::internal::CaptureStderr();
  EXPECT_EQ(console.matchXCommandProp(GetParam().command, OTKConsole::kCommandSeparator), GetParam().expected);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("Unable to parse directory from WM_COMMAND") != std::string::npos, GetParam().warns);
}

// 1 + 508 + 4 = 513 characters. It ends in "/otk", as matching commands do, yet must be refused
// for its length. The case keeps only a pointer, so the string has to outlive the tests.
const std::string kLongCommand = "/" + std::string(508, 'd') + "/otk";

// Only the last path part counts, and it must match whole: "/opt/otk/bin/other" and "otkx" fail.
// ".otk" starts like a path but holds no separator, which is what brings the warning.
INSTANTIATE_TEST_SUITE_P(Commands, CommandMatch,
                         ::testing::Values(CommandCase{"/opt/x/bin/otk", 0, false}, CommandCase{"./otk", 0, false},
                                           CommandCase{"otk", 0, false}, CommandCase{"otkx", 1, false},
                                           CommandCase{"/opt/otk/bin/other", 1, false},
                                           CommandCase{".otk", 1, true}, CommandCase{"ot", 1, false},
                                           CommandCase{"", 1, false}, CommandCase{kLongCommand.c_str(), 1, false}));

TEST(CommandMatch, FollowsTheConfiguredMatchString) {
  OTKConsole console;
  // With the match string replaced, "otk" no longer matches.
  console.pMatchWMCommandXPropString()->pString("console");
  EXPECT_EQ(console.matchXCommandProp("/usr/bin/console", '/'), 0);
  EXPECT_EQ(console.matchXCommandProp("otk", '/'), 1);
}

struct TitleCase {
  std::string title;
  std::string view;
  std::string user;
  const char *message;  // part of what goes to standard error, or ""
};

class TitleParse : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleParse, GivesViewAndUser) {
  const TitleCase &c = GetParam();
  OTKConsole console;
  testing::internal::CaptureStderr();
  // The two setters read the same title independently, and one may succeed where the other fails.
  // Their messages share one capture, so an empty message in the case means both stayed silent.
  console.setCurrentViewNameFromOTKTitle(c.title);
  console.setOTKUserNameFromOTKTitle(c.title);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.pCurrentOTKViewName()->pString(), c.view);
  EXPECT_EQ(console.pOTKUserName()->pString(), c.user);
  if (*c.message) {
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  } else {
    EXPECT_EQ(errors, "");
  }
}

// The longest view name accepted; one more character gives an empty name and "is too long".
const std::string kView67(67, 'v');

// The view is what follows the last ": ", so "Home: Sub" gives "Sub". The user is taken from the
// last "(" up to a ")" right before that separator: "(a (b)): v" gives "b)", and "(ann): Sub net:
// one" gives no user, as "net" stands there instead. The last title has a view of 11 characters
// but is 248 + 6 + 5 = 259 long itself, and its view is refused too.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleParse,
    ::testing::Values(
        TitleCase{"Console (joe): Home", "Home", "joe", ""},
        TitleCase{"Console(joe): Home: Sub", "Sub", "", ""},
        TitleCase{"Console joe): Home", "Home", "", "unable to parse OTK user name"},
        TitleCase{"Ostrak Manager (ann): Sub net: one", "one", "", ""},
        TitleCase{"Console (a (b)): v", "v", "b)", ""},
        TitleCase{"Console (joe):Home", "", "", "view name is empty"},
        TitleCase{"Console (joe): ", "", "joe", "Unable to determine current view name"},
        TitleCase{"", "", "", "view name is empty"},
        TitleCase{"Console (joe): " + kView67, kView67, "joe", ""},
        TitleCase{"Console (joe): " + kView67 + "x", "", "joe", "is too long"},
        TitleCase{"Console (" + std::string(68, 'u') + "): Home", "Home", "", ""},
        TitleCase{std::string(240, 't') + " (joe): Home2x" + std::string(5, 'y'), "", "joe", "is too long"}));

TEST(TitleParse, NamesTheUserOnlyWhenTheTitleDoes) {
  OTKConsole console;
  EXPECT_EQ(console.checkOTKUserNameWithTitle("joe", "Console (joe): Home"), 1);
  // The whole name has to agree, so "jo" is not found in "(joe)". An empty or null user matches no
  // title.
  EXPECT_EQ(console.checkOTKUserNameWithTitle("jo", "Console (joe): Home"), 0);
  EXPECT_EQ(console.checkOTKUserNameWithTitle("", "Console: Home"), 0);
  EXPECT_EQ(console.checkOTKUserNameWithTitle(nullptr, "Console (joe): Home"), 0);
}

// Display tests: each starts its own consoles and runs alone on the display.
class ConsoleOnDisplay : public ::testing::Test {
 protected:
  // The display is opened once for the suite; SetUp then skips each test if that did not succeed.
  static void SetUpTestSuite() {
    vmr_test::open_test_display();
  }
  void SetUp() override {
    if (!trellik::has_display()) GTEST_SKIP() << "no X display";
  }

  static std::vector<std::string> console_options(const std::string &title, int panes = 1) {
    return {"-title", title, "-panes", std::to_string(panes)};
  }
};

TEST_F(ConsoleOnDisplay, FindsTheUsersConsoleElseTheFirst) {
  ConsoleWindow ann(console_options("Console (ann): AnnsView"));
  ConsoleWindow joe(console_options("Console (joe): JoesView"));
  // The title fits, but the command ends in "otkx", so this window must not be taken for a console
  // even when bob is asked for.
  ConsoleWindow other({"-command", "/usr/bin/otkx", "-title", "Console (bob): NotAConsole"});
  // The windows have to be up before init() searches the display.
  ASSERT_TRUE(ann.running() && joe.running() && other.running());
  OTKConsole for_joe;
  ASSERT_EQ(for_joe.init("joe"), kConsoleFound);
  EXPECT_STREQ(for_joe.pCurrentOTKViewName()->pString(), "JoesView");
  EXPECT_STREQ(for_joe.pOTKUserName()->pString(), "joe");
  OTKConsole for_bob;
  // No console belongs to bob, so the search falls back to the first one found, ann's, and the
  // user name is then hers.
  ASSERT_EQ(for_bob.init("bob"), kConsoleFound);
  EXPECT_STREQ(for_bob.pOTKUserName()->pString(), "ann");
}

TEST_F(ConsoleOnDisplay, NoConsoleIsNotFound) {
  OTKConsole console;
  EXPECT_EQ(console.init("joe"), kConsoleNotFound);
  EXPECT_EQ(console.pOTKFrameWindow(), nullptr);
  // With no frame window recorded, the check answers gone.
  EXPECT_EQ(console.checkOTKConsoleProps(), kConsoleGone);
}

TEST_F(ConsoleOnDisplay, RecordsClientAndPanes) {
  ConsoleWindow window(console_options("Console (joe): Home", 2));
  ASSERT_TRUE(window.running());
  OTKConsole console;
  ASSERT_EQ(console.init("joe"), kConsoleFound);
  ASSERT_NE(console.pOTKClientWindow(), nullptr);
  // Each pane has three windows directly under the client, a canvas and two scroll bars, so two
  // panes make 6. The paint window is a child of the canvas and is not counted.
  EXPECT_EQ(console.pOTKClientWindow()->numChildren(), 6);
  ASSERT_EQ(console.pOTKConsoleViewDList()->count(), 2u);
  for (KWObject *object : *console.pOTKConsoleViewDList()) {
    OTKConsoleView *view = OTKConsoleViewCastDown(object);
    ASSERT_NE(view->pOTKCanvasWindow(), nullptr);
    ASSERT_NE(view->pOTKPaintWindow(), nullptr);
    ASSERT_NE(view->pOTKHScrollWindow(), nullptr);
    ASSERT_NE(view->pOTKVScrollWindow(), nullptr);
    EXPECT_EQ(view->pOTKPaintWindow()->xidParent(), view->pOTKCanvasWindow()->xid());
    // The vertical bar stands beside the canvas and shares its y; the horizontal one does not,
    // which tells the two bars apart.
    EXPECT_EQ(view->pOTKVScrollWindow()->yRelative(), view->pOTKCanvasWindow()->yRelative());
    EXPECT_NE(view->pOTKHScrollWindow()->yRelative(), view->pOTKCanvasWindow()->yRelative());
  }
}

TEST_F(ConsoleOnDisplay, FourClientWindowsMakeTwoPanesTheSecondOfOneWindow) {
  ConsoleWindow window(console_options("Console (joe): Home"));
  // One pane has three windows and this adds a fourth. The incomplete second group still makes a
  // pane, whose single window is taken as the horizontal bar.
  ASSERT_TRUE(window.send("window"));
  OTKConsole console;
  ASSERT_EQ(console.init("joe"), kConsoleFound);
  ASSERT_EQ(console.pOTKConsoleViewDList()->count(), 2u);
  OTKConsoleView *second = OTKConsoleViewCastDown(console.pOTKConsoleViewDList()->at(1));
  EXPECT_EQ(second->pOTKCanvasWindow(), nullptr);
  EXPECT_EQ(second->pOTKPaintWindow(), nullptr);
  EXPECT_NE(second->pOTKHScrollWindow(), nullptr);
}

struct ChangeCase {
  const char *command;
  int mask;
};

class ConsoleChange : public ConsoleOnDisplay, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ConsoleChange, IsReportedOnce) {
  ConsoleWindow window(console_options("Console (joe): Home"));
  OTKConsole console;
  ASSERT_EQ(console.init("joe"), kConsoleFound);
  // Nothing has changed since init(), so a mask after the command can come only from the command.
  EXPECT_EQ(console.checkOTKConsoleProps(), 0);
  ASSERT_TRUE(window.send(GetParam().command));
  // The whole mask is compared, so a change must set its own bit and no other. The check also
  // takes over the new state, which is why the same change is not reported twice.
  EXPECT_EQ(console.checkOTKConsoleProps(), GetParam().mask);
  int again = console.checkOTKConsoleProps();
  // The child count is not taken over: a changed pane set stays reported.
  EXPECT_EQ(again, GetParam().mask == kConsolePanesChanged ? kConsolePanesChanged : 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, ConsoleChange,
                         ::testing::Values(ChangeCase{"scroll 10 20", kConsolePaintMoved},
                                           ChangeCase{"paint 900 800", kConsolePaintResized},
                                           ChangeCase{"canvas 500 300", kConsoleCanvasResized},
                                           ChangeCase{"title Console (joe): Other", kConsoleTitleChanged},
                                           ChangeCase{"window", kConsolePanesChanged}));

TEST_F(ConsoleOnDisplay, RetitleSwitchesTheCurrentView) {
  ConsoleWindow window(console_options("Console (joe): Home"));
  OTKConsole console;
  ASSERT_EQ(console.init("joe"), kConsoleFound);
  ASSERT_TRUE(window.send("title Console (joe): Sub net"));
  // reinit() hands back the change mask and has also read the new view name from the title.
  EXPECT_EQ(console.reinit("joe"), kConsoleTitleChanged);
  EXPECT_STREQ(console.pCurrentOTKViewName()->pString(), "Sub net");
}

TEST_F(ConsoleOnDisplay, GoneThenFoundAgain) {
  OTKConsole console;
  {
    // The inner scope ends this console before reinit() looks for it.
    ConsoleWindow window(console_options("Console (joe): Home"));
    ASSERT_EQ(console.init("joe"), kConsoleFound);
  }
  EXPECT_EQ(console.reinit("joe"), kConsoleGone);
  EXPECT_EQ(console.pOTKFrameWindow(), nullptr);
  EXPECT_EQ(console.pOTKConsoleViewDList()->count(), 0u);
  // As long as no console is there the answer stays the same, and the cleared windows and panes
  // are not touched again.
  EXPECT_EQ(console.reinit("joe"), kConsoleGone);

  ConsoleWindow restarted(console_options("Console (joe): Second"));
  EXPECT_EQ(console.reinit("joe"), kConsoleFoundAgain);
  EXPECT_STREQ(console.pCurrentOTKViewName()->pString(), "Second");
  // Finding the console again takes fresh snapshots, so nothing counts as changed against the old
  // one.
  EXPECT_EQ(console.checkOTKConsoleProps(), 0);
}

TEST_F(ConsoleOnDisplay, CopyOwnsItsOwnSnapshots) {
  ConsoleWindow window(console_options("Console (joe): Home"));
  // On the heap, so that the original can be destroyed before the copy is used. Had the copy
  // shared its window and view objects, the checks below would read freed memory.
  auto *console = new OTKConsole;
  ASSERT_EQ(console->init("joe"), kConsoleFound);
  OTKConsole copy(*console);
  delete console;
  ASSERT_NE(copy.pOTKFrameWindow(), nullptr);
  EXPECT_EQ(copy.pOTKConsoleViewDList()->count(), 1u);
  EXPECT_EQ(copy.checkOTKConsoleProps(), 0);
}

}  // namespace
