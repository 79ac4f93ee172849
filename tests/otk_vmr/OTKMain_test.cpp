// Start-up: the mode options of the program, the defaults from the
// environment and the resource files, the icon font and the field validators.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "OTKMain.h"
#include "OTKMsgBox.h"
#include "trellik/frame.h"
#include "trellik/panel.h"
#include "trellik/text_field.h"
#include "test_display.h"
#include "trellik/toolkit.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

using vmr_test::TestEnvironment;

// Compared character for character with the program's standard error, so each space and line feed
// in it counts.
const std::string kBannerText =
    "\nVimmar\nThis module is intended to be started from the Ostrak Manager \nConsole's \"Tools\" menu.  "
    "The \"Layout...,\"\"Overview...,\" and \n\"Print...\" options from that menu invoke this module.  \n"
    "This module should not be run stand-alone.\n\n";

struct StartCase {
  std::vector<std::string> args;
  int status;
  std::string errors;  // the whole of standard error, or a part of it when partial
  bool partial;
};

class ProgramStart : public ::testing::TestWithParam<StartCase> {
 protected:
  TestEnvironment environment_;
};

TEST_P(ProgramStart, ReportsBadModesBeforeAnyOtherWork) {
  // The started program inherits this environment. Without a display the window modes stop with
  // kExitNoResource and never open a window, so the test also runs where there is no X server.
  unsetenv("DISPLAY");
  program_run::Result result = program_run::run(vmr_test::kOtkVmr, GetParam().args, environment_.home());
  EXPECT_EQ(result.status, GetParam().status);
  if (GetParam().partial) {
    EXPECT_NE(result.errors.find(GetParam().errors), std::string::npos) << result.errors;
  } else {
    EXPECT_EQ(result.errors, GetParam().errors);
  }
  // No database was made for a refused start.
  if (GetParam().status == kExitBadStartup) {
    // is_empty throws for a path that does not exist, so the database folder itself has to be
    // there even when nothing was put into it.
    EXPECT_TRUE(std::filesystem::is_empty(environment_.database()));
  }
}

// Built from kBannerText, which must stay above it: constants of one source file are initialized
// in the order they are written.
const std::string kInvalid = "otk_vmr error: invalid startup parameters.\n" + kBannerText;

// The refused starts include a mode without its view name, a mode that is not the first argument,
// and a view name of 68 characters, which is over the limit. -hlayout succeeds although DISPLAY is
// not set, so that mode does its work without a window.
INSTANTIATE_TEST_SUITE_P(
    Modes, ProgramStart,
    ::testing::Values(StartCase{{}, kExitBadStartup, kInvalid, false},
                      StartCase{{"-bogus"}, kExitBadStartup, kInvalid, false},
                      StartCase{{"-clayout"}, kExitBadStartup, kInvalid, false},
                      StartCase{{"view", "-hlayout"}, kExitBadStartup, kInvalid, false},
                      StartCase{{"-slayout", std::string(68, 'v')}, kExitBadStartup, "is too long", true},
                      StartCase{{"-layout"}, kExitNoResource, "otk_vmr error: no X display for the Layout window.\n", true},
                      StartCase{{"-overview", "-Gd"}, kExitNoResource, "Overview window needs an X display", true},
                      StartCase{{"-print"}, kExitNoResource, "the Print window needs an X display", true},
                      StartCase{{"-hlayout", "NoSuchView"}, kExitOk, "", true}));

class Defaults : public ::testing::Test {
 protected:
  // OTKHOME points at a temporary folder that plays the installed product. OTKDEFAULTS is cleared
  // because it would take the place of the user's file in the home folder, and because one of the
  // tests below sets it.
  void SetUp() override {
    setenv("OTKHOME", product_.path().c_str(), 1);
    unsetenv("OTKDEFAULTS");
    setenv("OTK_NAME", "ann", 1);
  }
  // Cleared so that later tests do not look for the product in a folder that is removed with this
  // fixture.
  void TearDown() override { unsetenv("OTKHOME"); }

  // Replaces the whole file. The stream closes at the end of the statement, so the text can be
  // read back at once.
  void write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }
  std::string product_file() { return product_.path() + "/defaults"; }
  std::string user_file() { return environment_.home() + "/.OTKdefaults"; }

  TestEnvironment environment_;
  vmr_test::TemporaryFolder product_;
  // Made after the folders and destroyed before them. It reads no defaults in the fixture; each
  // test calls for that after writing its files.
  OTKMain main_;
};

struct ResourceCase {
  const char *product;
  const char *user;
  std::string icon_path;  // "" means the product's icons folder
  const char *match;
};

class Resources : public Defaults, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(Resources, UserEntriesWinOverTheProducts) {
  // A file is written only when the case has text for it, so the other cases run with that file
  // missing.
  if (*GetParam().product) write(product_file(), GetParam().product);
  if (*GetParam().user) write(user_file(), GetParam().user);
  main_.readOTKMainDefaults();
  std::string icons = GetParam().icon_path.empty() ? product_.path() + "/icons" : GetParam().icon_path;
  EXPECT_STREQ(main_.pOTKIconDirectory()->pString(), icons.c_str());
  EXPECT_STREQ(main_.pOTKConsole()->pMatchWMCommandXPropString()->pString(), GetParam().match);
}

// The files are merged entry by entry: in the third case the icon path comes from the user's file
// and the match command from the product's. An entry without a value in the user's file still
// hides the product's and leads back to the built-in "otk". A key may start with a wildcard, and
// lines that are not resources are passed over.
INSTANTIATE_TEST_SUITE_P(
    Files, Resources,
    ::testing::Values(ResourceCase{"", "", "", "otk"},
                      ResourceCase{"otk.console.iconpath_2.x: /p/icons\n", "", "/p/icons", "otk"},
                      ResourceCase{"otk.console.iconpath_2.x: /p/icons\nvmr.console.matchcommand: pconsole\n",
                                   "otk.console.iconpath_2.x: /u/icons:/v/icons\n", "/u/icons:/v/icons", "pconsole"},
                      ResourceCase{"", "vmr.console.matchcommand: mine\n", "", "mine"},
                      ResourceCase{"vmr.console.matchcommand: pconsole\n", "vmr.console.matchcommand:\n", "", "otk"},
                      ResourceCase{"*iconpath_2.x: /wild\n", "", "/wild", "otk"},
                      ResourceCase{"not a resource line\n\x01\x02", "", "", "otk"}));

TEST_F(Defaults, EnvironmentNamesTheFiles) {
  std::string elsewhere = product_.path() + "/my.defaults";
  write(elsewhere, "vmr.console.matchcommand: fromenv\n");
  // The file may have any name and place; the variable is used instead of .OTKdefaults in the home
  // folder.
  setenv("OTKDEFAULTS", elsewhere.c_str(), 1);
  main_.readOTKMainDefaults();
  EXPECT_STREQ(main_.pOTKdefaultsFile()->pString(), elsewhere.c_str());
  EXPECT_STREQ(main_.pOTKConsole()->pMatchWMCommandXPropString()->pString(), "fromenv");
  // Kept before HOME is removed further down. The four model file paths are all derived from it.
  std::string home = environment_.home();
  EXPECT_STREQ(main_.pModelFileDir()->pString(), (home + "/.VMRdefaults").c_str());
  EXPECT_STREQ(main_.pLayoutModelFile()->pString(), (home + "/.VMRdefaults/layout").c_str());
  EXPECT_STREQ(main_.pOverviewModelFile()->pString(), (home + "/.VMRdefaults/overview").c_str());
  EXPECT_STREQ(main_.pPrintModelFile()->pString(), (home + "/.VMRdefaults/print").c_str());
  // The list begins with the fixed product folder although OTKHOME names a temporary one in this
  // test.
  EXPECT_STREQ(std::getenv("HELPPATH"),
               "/opt/QRVNtool/otk/help:/opt/QRVNtool/otk/lib/locale:/usr/dovra/lib/locale:/usr/dovra/lib/help");
  unsetenv("OTKHOME");
  unsetenv("HOME");
  // Reading again on the same object replaces the earlier folders, here with the fallbacks: the
  // fixed product folder, and the current folder as home.
  main_.readOTKMainDefaults();
  EXPECT_STREQ(main_.pOTKHomeDirectory()->pString(), "/opt/QRVNtool/otk");
  EXPECT_STREQ(main_.pHomeDirectory()->pString(), ".");
}

struct UserCase {
  const char *otk_name;
  const char *user;
  const char *expected;
  bool warns;
};

class UserName : public Defaults, public ::testing::WithParamInterface<UserCase> {};

TEST_P(UserName, ComesFromTheEnvironment) {
  // A null value removes the variable, which is not the same as setting it to an empty text; both
  // kinds occur in the cases.
  auto set = [](const char *name, const char *value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  };
  set("OTK_NAME", GetParam().otk_name);
  set("USER", GetParam().user);
  testing::internal::CaptureStderr();
  main_.readOTKUserName();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(main_.pOTKUserName()->pString(), GetParam().expected);
  // The comparison gives true when the warning was found, so one line checks both that it comes
  // when due and that it stays away otherwise.
  EXPECT_EQ(errors.find("Neither $USER or $OTK_NAME environment variables have been set.") != std::string::npos,
            GetParam().warns);
  if (GetParam().warns) {
    EXPECT_NE(errors.find("the .cshrc or .profile file."), std::string::npos);
  }
}

// OTK_NAME goes before USER. With neither set, the text "OTK_NAME" itself serves as the name and
// the warning is given.
INSTANTIATE_TEST_SUITE_P(Variables, UserName,
                         ::testing::Values(UserCase{"ann", "bob", "ann", false}, UserCase{nullptr, "bob", "bob", false},
                                           UserCase{"", "bob", "bob", false},
                                           UserCase{nullptr, nullptr, "OTK_NAME", true}));

struct NoticeCase {
  short type;
  const char *answer;  // the button pressed
  int result;
};

// Answers come from a script, one a line, in the order the notices come.
TEST(Notice, ResultsFollowTheButtonsOfEachType) {
  // An answer that names the second button gives the second result, and the rest give the first. A
  // notice with one button has no second result, so "Cancel" still gives the first for
  // kNoticeOkOnly. The unknown type 7 also ends in the first.
  const NoticeCase cases[] = {{kNoticeYesNo, "No", kNoticeSecondButton},  {kNoticeYesNo, "Yes", kNoticeFirstButton},
                              {kNoticeOk, "Whatever", kNoticeFirstButton}, {kNoticeOkCancel, "Cancel", kNoticeSecondButton},
                              {kNoticeOkCancel, "Ok", kNoticeFirstButton}, {kNoticeOkOnly, "Cancel", kNoticeFirstButton},
                              {7, "", kNoticeFirstButton}};
  vmr_test::TemporaryFolder folder;
  std::string answers = folder.path() + "/answers", record = folder.path() + "/record";
  setenv("TRELLIK_NOTICE_ANSWERS", answers.c_str(), 1);
  setenv("TRELLIK_NOTICE_RECORD", record.c_str(), 1);
  std::ofstream script(answers);
  for (const NoticeCase &c : cases) {
    // endl flushes the line to the file. The box opens the script by its path, and an answer still
    // in this stream's buffer would not be seen.
    script << c.answer << std::endl;
    OTKMsgBox box;
    EXPECT_EQ(box.show(0, c.type, "VMRM999I", "Layout everything?\n", nullptr), c.result) << c.type << c.answer;
  }
  // Both variables belong to the whole process; left set, they would make later notices read this
  // script.
  unsetenv("TRELLIK_NOTICE_ANSWERS");
  unsetenv("TRELLIK_NOTICE_RECORD");
  // The record escapes line feeds and separates the buttons with tabs.
  std::string recorded = program_run::read_file(record);
  // In the raw part \n is a backslash and an n, as the record writes line feeds. In the second
  // part \t and \n are real tabs and a real line feed.
  EXPECT_NE(recorded.find(R"(Vimmar:\n\nLayout everything?\n)" "\tYes\tNo\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\tOk\tCancel\n"), std::string::npos);
  // The message number is handed to the box but is not part of the text that the notice shows.
  EXPECT_EQ(recorded.find("VMRM999I"), std::string::npos);
}

// What needs the display: fonts and form fields.
class OnDisplay : public Defaults {
 protected:
  // Opened once for the suite, since the display connection is shared by its tests; each test then
  // checks whether there is one.
  static void SetUpTestSuite() {
    vmr_test::open_test_display();
  }
  void SetUp() override {
    // Returns before the environment is set up. TearDown still runs after a skip, and removing a
    // variable that is not set does no harm.
    if (!trellik::has_display()) GTEST_SKIP() << "no X display";
    Defaults::SetUp();
  }
};

TEST_F(OnDisplay, UnknownFontFallsBackAndNamesWhatWasLoaded) {
  write(user_file(), "otk.console.icon.font: -no-such-foundry-font-*\n");
  testing::internal::CaptureStderr();
  main_.readOTKMainDefaults();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("otk_vmr warning: unable to load font '-no-such-foundry-font-*' specified in resource file."),
            std::string::npos);
  std::string loaded = main_.pOTKIconFontName()->pString();
  // Which of the three it is depends on the fonts the X server offers: the first fallback, the
  // server's own default, or no font at all.
  EXPECT_TRUE(loaded == "lucida-10" || loaded == "<server-default>" || loaded.empty()) << loaded;
  // The name and the font handle must agree: no name exactly when the handle is 0.
  EXPECT_EQ(loaded.empty(), main_.trkOTKIconFont() == 0);
  int w = 0, h = 0;
  // Without a font the label cannot be measured and the call reports failure, so success is
  // expected only when something was loaded.
  EXPECT_EQ(main_.iconLabelExtent("router", &w, &h), !loaded.empty());
  if (!loaded.empty()) {
    EXPECT_GT(w * h, 0);
  }

  write(user_file(), "otk.console.icon.font: fixed\n");
  // A second reading must replace the font of the first. fixed is a name that X servers normally
  // provide, so no fallback is expected.
  main_.readOTKMainDefaults();
  EXPECT_STREQ(main_.pOTKIconFontName()->pString(), "fixed");
  EXPECT_NE(main_.trkOTKIconFont(), 0u);
}

// Shared by the float and the integer tests; the integer test casts the value to int before
// comparing.
struct FieldCase {
  const char *text;
  int valid;  // kVmrOk or kVmrFailed
  const char *shown;
  double value;
};

class FloatField : public OnDisplay, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FloatField, KeepsValuesInRangeRoundedElseResets) {
  trellik::FrameOptions frame_options;
  // The refusal is reported in the frame's left footer, so the frame has to be made with one for
  // the check at the end.
  frame_options.footer = true;
  trellik::Frame *frame = trellik::Frame::create(frame_options);
  trellik::Panel *panel = trellik::Panel::create(*frame, {});
  trellik::TextFieldOptions options;
  options.item.label = "Paper Width:";
  options.value = GetParam().text;
  trellik::TextField *field = trellik::TextField::create(*panel, options);
  std::string text;
  // Lies outside the range from 1 to 10, so a result that was never written would be noticed.
  double value = -1;
  testing::internal::CaptureStderr();
  // The toolkit objects are passed as plain integers. The limits are 1.0 and 10.0, and 5.0 is the
  // previous value that a refused text falls back to.
  int result = main_.validateFloatField(reinterpret_cast<unsigned long>(panel), reinterpret_cast<unsigned long>(field),
                                        1.0, 10.0, reinterpret_cast<unsigned long>(frame), 5.0, &text, &value);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, GetParam().valid);
  EXPECT_EQ(text, GetParam().shown);
  // The field is rewritten in both outcomes, with the rounded number or with the previous one, and
  // has to agree with the text handed back.
  EXPECT_EQ(field->value(), GetParam().shown);
  EXPECT_DOUBLE_EQ(value, GetParam().value);
  bool refused = GetParam().valid != kVmrOk;
  EXPECT_EQ(errors.find("Invalid value specified in \"Paper Width:\".\nIt must be a number between 1.00 and 10.00.") !=
                std::string::npos,
            refused);
  EXPECT_EQ(frame->left_footer(), refused ? "Invalid field has been reset to previous value." : "");
  frame->destroy();
}

// Both limits belong to the range. 7.456 becomes 7.46 in the returned value as well as in the
// text, so what is stored is what is shown. 10.01 is just too large, wide is not a number, and
// 1e999 is too large for a double and is refused like the others.
INSTANTIATE_TEST_SUITE_P(Texts, FloatField,
                         ::testing::Values(FieldCase{"7.456", kVmrOk, "7.46", 7.46}, FieldCase{"1", kVmrOk, "1.00", 1.0},
                                           FieldCase{"10", kVmrOk, "10.00", 10.0},
                                           FieldCase{"0", kVmrFailed, "5.00", 5.0},
                                           FieldCase{"10.01", kVmrFailed, "5.00", 5.0},
                                           FieldCase{"wide", kVmrFailed, "5.00", 5.0},
                                           FieldCase{"1e999", kVmrFailed, "5.00", 5.0}));

class IntField : public OnDisplay, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(IntField, KeepsValuesInRangeElseResets) {
  trellik::Frame *frame = trellik::Frame::create({});
  trellik::Panel *panel = trellik::Panel::create(*frame, {});
  trellik::TextFieldOptions options;
  options.item.label = "Copies:";
  options.value = GetParam().text;
  trellik::TextField *field = trellik::TextField::create(*panel, options);
  int value = -1;
  testing::internal::CaptureStderr();
  // The fifth argument, the frame, is 0 here: a refusal must work without a footer to write to,
  // and the notice is still given.
  int result = main_.validateIntField(reinterpret_cast<unsigned long>(panel), reinterpret_cast<unsigned long>(field), 1,
                                      99, 0, 2, &value);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, GetParam().valid);
  EXPECT_EQ(value, static_cast<int>(GetParam().value));
  EXPECT_EQ(field->value(), GetParam().shown);
  EXPECT_EQ(errors.find("Invalid value specified in \"Copies:\".\nIt must be a number between 1 and 99.") !=
                std::string::npos,
            result != kVmrOk);
  // Passes for each case, since the first call has left a number within the range in the field,
  // either the accepted one or the 2 it was reset to. It also shows that the panel and the place
  // for the result may be left out.
  EXPECT_EQ(main_.validateIntField(0, reinterpret_cast<unsigned long>(field), 1, 99, 0, 2, nullptr) == kVmrOk,
            true);
  frame->destroy();
}

// Both 1 and 99 are allowed, so 0 and 100 are the nearest refused numbers. An accepted text is
// left as typed, without the decimals the float field adds.
INSTANTIATE_TEST_SUITE_P(Texts, IntField,
                         ::testing::Values(FieldCase{"5", kVmrOk, "5", 5}, FieldCase{"99", kVmrOk, "99", 99},
                                           FieldCase{"0", kVmrFailed, "2", 2}, FieldCase{"100", kVmrFailed, "2", 2},
                                           FieldCase{"two", kVmrFailed, "2", 2}));

}  // namespace
