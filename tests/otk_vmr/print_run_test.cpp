// The print run through the print window: the form's checks with scripted
// notices, the settings file, output to a file checked with Ghostscript, to a
// "printer" and a previewer that are test scripts, and the calculations.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "print_fixture.h"

namespace {

using vmr_test::PrintWindowTest;
using vmr_test::recorded_text;
using vmr_test::ScriptedNotices;
using Objects = otkdlgprint_window1_objects;
namespace fs = std::filesystem;

// An absolute path keeps the renderer independent of PATH, which FakePrinter changes while it
// lives.
constexpr const char *kGhostscript = "/usr/bin/gs";

std::string read(const std::string &path) { return program_run::read_file(path); }

// The stream is a temporary, so the script is written out and closed at the end of its statement,
// before its mode changes and before a command can start it.
void write_script(const std::string &path, const std::string &body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  // A file made by a stream has no execute permission. Without this step the shell could not run
  // the script as a command, and a search along PATH would not settle on it.
  chmod(path.c_str(), 0755);
}

// Renders a PostScript or EPS file with Ghostscript; the pages it drew.
int pages_rendered(const std::string &path, bool eps) {
  // Ghostscript puts the page number in place of %d, so page 2 of "a.ps" becomes "a.ps.2.png"
  // beside its source. The low resolution keeps the images small, since they are counted and not
  // looked at.
  std::vector<std::string> args{
      "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pngmono", "-r20", "-sOutputFile=" + path + ".%d.png"};
  // Ghostscript takes its arguments in order, so the option has to stand before the path to affect
  // how that file is drawn.
  if (eps) args.push_back("-dEPSCrop");
  args.push_back(path);
  program_run::Result gs = program_run::run(kGhostscript, args, fs::path(path).parent_path().string());
  // The value -1 tells a failed rendering from a document that drew no page, which would give 0.
  if (gs.status != 0) return -1;
  // Counting starts at page 1 and ends at the first number with no image: with images 1 and 2
  // present and 3 absent the result is 2. Images left by an earlier rendering of the same path
  // would be counted too, so a path is best rendered once in a folder.
  int pages = 0;
  while (fs::exists(path + "." + std::to_string(pages + 1) + ".png")) ++pages;
  return pages;
}

// A "printer" in a folder put first on PATH: it records its arguments one a
// line and a copy of the file it was given, and ends with $LP_STATUS.
class FakePrinter {
 public:
  // The old PATH is copied here, before the body changes it, so that the destructor can put it
  // back. PATH must be set, because a string cannot be built from a null pointer.
  explicit FakePrinter(const std::string &home) : record_(home + "/lp.args"), path_(std::getenv("PATH")) {
    const std::string bin = home + "/bin";
    fs::create_directory(bin);
    // The loop leaves the last argument in "last", which is taken to be the file to print. For
    // "-Tpostscript -n 2 /tmp/x.ps" the record holds four lines and /tmp/x.ps is copied to the
    // record's name with ".ps" added. The copy lets a test read what was printed, whatever happens
    // to the temporary file afterwards. An unset or empty LP_STATUS gives exit status 0.
    write_script(bin + "/lp",
                 "printf '%s\\n' \"$@\" > \"$LP_RECORD\"\n"
                 "for a in \"$@\"; do last=$a; done; cp \"$last\" \"$LP_RECORD.ps\"\n"
                 "exit ${LP_STATUS:-0}\n");
    // The script runs as a separate process and learns the record's place from the environment.
    // The last argument replaces a value left by an earlier FakePrinter.
    setenv("LP_RECORD", record_.c_str(), 1);
    // The old folders stay behind the new one: "lp" is found here first, while "cp", which the
    // script calls, is still found in its usual place.
    setenv("PATH", (bin + ":" + path_).c_str(), 1);
  }
  // Putting PATH back keeps the fake command out of the tests that run later in the same process.
  ~FakePrinter() { setenv("PATH", path_.c_str(), 1); }
  const std::string &record() const { return record_; }

 private:
  std::string record_;
  std::string path_;
};

// Builds the name a print is expected to use, with the process id of the test, since the window
// works in the same process. For process 42, "Net-1" gives "/tmp/Net-1.42.ps", and with counter
// "0" it gives "/tmp/Net-1.42.0.ps". The view name is used as it stands, so a caller passes it
// with slashes already replaced.
std::string temporary_name(const std::string &view, const std::string &counter = "") {
  return "/tmp/" + view + "." + std::to_string(getpid()) + (counter.empty() ? "" : "." + counter) + ".ps";
}

// A change to the form, the notice it must bring and the footer after it.
struct CheckCase {
  const char *what;
  // Runs after Defaults has been pressed, so a case states just what differs from the default
  // form.
  std::function<void(vmr_print::PrintWindow &)> change;
  std::string notice;  // "" when none
  std::string footer;
};

// A pointer to member names a field without needing a window, which lets the static table below be
// built before any window exists. The field itself is looked up in the window's controls when the
// change runs.
template <class Field>
void type(vmr_print::PrintWindow &w, Field *Objects::*field, const std::string &text) {
  w.type(w.controls().*field, text);
}

// The rows count on the default paper of 8.50 by 11.00 inches with a border of 0.50. A border of
// 3.8 leaves 8.5 - 7.6 = 0.90, which is refused, while 3.75 leaves exactly 1.00, which passes: the
// limit itself is allowed. A width of 0.5 becomes 1.00, and two borders of 0.50 then leave
// nothing.
const std::vector<CheckCase> kChecks = {
    {"no file name, whatever the destination", [](auto &w) { type(w, &Objects::printFileFileName, ""); },
     "You must specify a filename to print.", "Print failed."},
    {"no previewer command", [](auto &w) { type(w, &Objects::printPreviewCommand, ""); },
     "You must specify a previewer command.", "Print failed."},
    {"paper width less borders below 1.00", [](auto &w) { type(w, &Objects::printPaperBorderInch, "3.8"); },
     "Invalid width/border values. The width\nminus two times the border must be larger\nthan 1.00 inches.",
     "Validation failed."},
    {"paper height less borders below 1.00",
     [](auto &w) {
       // The height leaves 2 - 1.2 = 0.80 and is refused, while the width leaves 20 - 1.2 = 18.80
       // and passes, so the notice can be about the height alone.
       type(w, &Objects::printPaperWidthInch, "20");
       type(w, &Objects::printPaperHeightInch, "2");
       type(w, &Objects::printPaperBorderInch, "0.6");
     },
     "Invalid height/border values. The height\nminus two times the border must be larger\nthan 1.00 inches.",
     "Validation failed."},
    {"EPS image width less borders below 0.50",
     [](auto &w) {
       // The image sizes count in the EPS format, where the limit is 0.50 and not 1.00. Here 1.0 -
       // 2 * 0.3 leaves 0.40.
       w.choose(w.controls().printFormat, 1);
       type(w, &Objects::printImageWidthInch, "1.0");
       type(w, &Objects::printImageBorderInch, "0.3");
     },
     "Invalid width/border values. The width\nminus two times the border must be larger\nthan 0.50 inches.",
     "Validation failed."},
    // Numbers outside a field's range are brought to its nearest bound before the checks.
    {"paper width below its range is 1.00, too narrow for the borders",
     [](auto &w) { type(w, &Objects::printPaperWidthInch, "0.5"); },
     "Invalid width/border values. The width\nminus two times the border must be larger\nthan 1.00 inches.",
     "Validation failed."},
    {"page columns below their range are 1", [](auto &w) { type(w, &Objects::printPageColumns, "0"); }, "",
     "Number of pages: 1 column(s) by 1 row(s)."},
    {"node font size above its range is 50.00", [](auto &w) { type(w, &Objects::printNodeFontSize, "60"); }, "",
     "Number of pages: 1 column(s) by 1 row(s)."},
    {"paper width 8.5 with border 3.75 is just wide enough",
     [](auto &w) { type(w, &Objects::printPaperBorderInch, "3.75"); }, "", "Number of pages: 1 column(s) by 1 row(s)."},
};

// The settings file serves as the witness: it is removed before each case, so its presence
// afterwards shows that the run got past the checks, and its absence that the checks stopped it.
TEST_F(PrintWindowTest, FormChecksStopTheRunBeforeTheSettingsFileIsWritten) {
  for (const CheckCase &check : kChecks) {
    SCOPED_TRACE(check.what);
    fs::remove(settings_file());
    // The cases share one window. Without this press the values typed by one case would still be
    // in the form for the next.
    window_->press(controls().printDefaults);
    // A new object for each case starts with an empty list, so the counts below concern this case
    // and not the earlier ones.
    ScriptedNotices notices;
    check.change(*window_);
    window_->press(controls().printCalcPages);
    std::vector<std::string> shown = notices.shown();
    if (check.notice.empty()) {
      // The message is evaluated only when the check fails, and then there is a first notice to
      // show. On success the empty list is not touched.
      EXPECT_TRUE(shown.empty()) << shown.front();
      EXPECT_TRUE(fs::exists(settings_file()));
    } else {
      // This has to stop the test on failure, because the next line reads the first notice.
      ASSERT_EQ(shown.size(), 1u);
      // A notice is recorded as its text followed by its buttons, each after a tab.
      EXPECT_EQ(shown[0], recorded_text("Vimmar:\n\n" + check.notice) + "\tOk");
      EXPECT_FALSE(fs::exists(settings_file()));
    }
    EXPECT_EQ(window_->footer(), check.footer);
  }
  // A refused value is put back in its field.
  EXPECT_EQ(controls().printPaperWidthInch->value(), "8.50");
}

// The values differ from the defaults, so a setting that was not saved or not read back shows up
// as a default. Several hold spaces, "~" or "$VIEW", which must be kept as typed and not expanded
// on the way to the file.
TEST_F(PrintWindowTest, SettingsAreSavedAndReadBackByTheNextWindow) {
  window_->choose(controls().printDestination, 2);
  window_->type(controls().printPrinterName, "laser 2");
  window_->type(controls().printPrinterCopies, "3");
  window_->type(controls().printFileDirectory, "~/prints");
  window_->type(controls().printFileFileName, "$VIEW.eps");
  window_->type(controls().printPreviewCommand, "gv -scale 2");
  window_->type(controls().printPaperWidthInch, "11");
  // The third decimal is there to be rounded: 17.256 becomes 17.26 in the settings, "17.260000" in
  // the file and "17.26" in the next window.
  window_->type(controls().printPaperHeightInch, "17.256");
  window_->type(controls().printPaperBorderInch, "0.25");
  window_->choose(controls().printEPSScaleTo, 1);
  window_->check(controls().printShowIcons, false);
  window_->check(controls().printMonoOutput, false);
  window_->type(controls().printPSScaleFactor, "999");
  window_->press(controls().printCalcPages);
  EXPECT_EQ(settings().scaleFactor(), 999) << "the field's highest";
  EXPECT_DOUBLE_EQ(settings().paperHeightInch(), 17.26) << "brought to two decimals";
  // The form asks for monochrome and the settings keep colour, so the sense is reversed: an
  // unchecked box gives 1 here and TRUE under colorPrint in the file.
  EXPECT_EQ(settings().colorVMR(), 1);

  // The file holds a comment line with a setting's name and then its value. Searching for both
  // lines together ties the value to its own name; a lone "3" or "TRUE" could belong to another
  // setting.
  std::string saved = read(settings_file());
  for (const char *line :
       {"// printDestination\nPREVIEW\n", "// printerName\nlaser 2\n", "// printerCopies\n3\n",
        "// fileDirectory\n~/prints\n", "// fileName\n$VIEW.eps\n", "// previewCommand\ngv -scale 2\n",
        "// paperHeightInch\n17.260000\n", "// EPSScaleTo\nWIDTH\n", "// showIcons\nFALSE\n", "// colorPrint\nTRUE\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;

  // The first window is destroyed before the second is made. Assigning the new one directly would
  // have both alive for a moment, and the second would open before the first was gone.
  window_.reset();
  window_ = std::make_unique<vmr_print::PrintWindow>();
  ASSERT_TRUE(window_->open());
  EXPECT_EQ(controls().printDestination->value(), 2);
  EXPECT_EQ(controls().printPrinterName->value(), "laser 2");
  EXPECT_EQ(controls().printPrinterCopies->value(), "3");
  EXPECT_EQ(controls().printFileDirectory->value(), "~/prints");
  EXPECT_EQ(controls().printFileFileName->value(), "$VIEW.eps");
  EXPECT_EQ(controls().printPreviewCommand->value(), "gv -scale 2");
  EXPECT_EQ(controls().printPaperHeightInch->value(), "17.26");
  EXPECT_EQ(controls().printEPSScaleTo->value(), 1);
  EXPECT_EQ(controls().printShowIcons->value(), 0);
  EXPECT_EQ(controls().printMonoOutput->value(), 0);
  // The saved destination must also bring its rule for showing controls, although nobody chose it
  // in this window.
  EXPECT_TRUE(controls().printPreviewCommand->shown());

  // Defaults and Reset show the defaults; the file keeps the old values until the next run.
  window_->press(controls().printDefaults);
  window_->press(controls().printReset);
  EXPECT_EQ(controls().printPrinterName->value(), "lp");
  EXPECT_EQ(controls().printDestination->value(), 0);
  EXPECT_EQ(read(settings_file()), saved);
}

TEST_F(PrintWindowTest, PrintsToAFileAsPostScriptAndEPSUnderTheViewsName) {
  const struct {
    int format;
    const char *file;
    const char *header;
  } formats[] = {{0, "$VIEW.ps", "%!PS-Adobe-3.0\n"}, {1, "$VIEW-$VIEW.eps", "%!PS-Adobe-3.0 EPSF-3.0\n"}};
  // The folder is made beforehand because a print does not create it: a missing one ends in "Print
  // failed.".
  fs::create_directory(environment_.home() + "/prints");
  window_->choose(controls().printDestination, 1);
  window_->type(controls().printFileDirectory, "~/prints");
  for (const auto &format : formats) {
    SCOPED_TRACE(format.file);
    window_->choose(controls().printFormat, format.format);
    window_->type(controls().printFileFileName, format.file);
    window_->press(controls().printApply);
    // The first "$VIEW" is replaced; a second one stays.
    std::string path = environment_.home() + "/prints/" + (format.format ? "Net-1-$VIEW.eps" : "Net-1.ps");
    EXPECT_EQ(window_->footer(), "Print completed to file '" + path + "'.");
    // The line break belongs to the comparison. Without it the plain PostScript header would also
    // match the start of the EPS one, which goes on with " EPSF-3.0".
    EXPECT_EQ(read(path).substr(0, std::string(format.header).size()), format.header);
    EXPECT_EQ(pages_rendered(path, format.format == 1), 1);
  }
}

// The steps share one output path and build on each other: the file stays "precious" through two
// cancelled prints, is then replaced, and is at last exchanged for a link.
TEST_F(PrintWindowTest, AnExistingOutputFileIsKeptUnlessTheUserSaysToOverwriteIt) {
  std::string path = environment_.home() + "/kept.ps";
  std::ofstream(path) << "precious";
  window_->choose(controls().printDestination, 1);
  window_->type(controls().printFileDirectory, environment_.home());
  window_->type(controls().printFileFileName, "kept.ps");
  // One object serves the whole test, so the counts below are running totals: 1 after the first
  // print, and 3 after the second has asked two more questions.
  ScriptedNotices notices;
  notices.answer({"No"});
  window_->press(controls().printApply);
  EXPECT_EQ(window_->footer(), "Print cancelled.");
  EXPECT_EQ(read(path), "precious");
  ASSERT_EQ(notices.shown().size(), 1u);
  EXPECT_EQ(
      notices.shown()[0],
      recorded_text("Vimmar:\n\nOutput file '" + path + "' exists.\n\nDo you want to overwrite it?") + "\tYes\tNo");

  // "Yes" and then "Cancel" to the many pages question still leaves it as it was.
  window_->type(controls().printPageColumns, "51");
  // The answers are used in the order of the questions: overwriting comes first, the number of
  // pages second. Saying yes to the first must not empty the file yet, as the second can still end
  // the print.
  notices.answer({"Yes", "Cancel"});
  window_->press(controls().printApply);
  EXPECT_EQ(read(path), "precious");
  ASSERT_EQ(notices.shown().size(), 3u);
  EXPECT_EQ(notices.shown()[2],
            recorded_text("Vimmar:\n\nYou have requested printing of 51 pages.\n\nDo you wish to continue?") +
                "\tOk\tCancel");

  // Back to one page, so that the overwrite question is the one that needs an answer.
  window_->type(controls().printPageColumns, "1");
  notices.answer({"Yes"});
  window_->press(controls().printApply);
  EXPECT_EQ(read(path).substr(0, 4), "%!PS");

  // A link planted under the output name is never followed.
  std::string target = environment_.home() + "/target";
  std::ofstream(target) << "untouched";
  // The old file has to go first, since a link cannot be created under a name already in use.
  fs::remove(path);
  fs::create_symlink(target, path);
  // Even with "Yes" ready for the overwrite question, the print has to fail and leave the link's
  // target as it was.
  notices.answer({"Yes"});
  window_->press(controls().printApply);
  EXPECT_EQ(window_->footer(), "Print failed.");
  EXPECT_EQ(read(target), "untouched");
}

// A print cancelled or refused at any question, or refused for want of a
// folder to write in, writes nothing: an existing output file stays as it
// was, no file is made, no command runs, and the footer says so.
TEST_F(PrintWindowTest, ACancelledOrRefusedPrintTouchesNothing) {
  // The numbers are the positions of the choices in the Destination control.
  constexpr int kToPrinter = 0, kToFile = 1;
  const struct {
    const char *what;
    const char *view;
    int destination;
    const char *columns;
    const char *copies;
    // When true, the output file is filled before the print and must keep its content; when false,
    // it must not exist afterwards.
    bool existing;
    // The number of answers is also the number of notices expected, so an empty list means that no
    // notice may appear.
    std::vector<std::string> answers;
    const char *footer;
    // The default lets the cases leave out the name, except the one that needs a folder that does
    // not exist.
    const char *file = "out.ps";
  } cases[] = {
      {"unplaced elements, No", "Half", kToFile, "1", "1", false, {"No"}, "Print cancelled."},
      {"overwrite Yes, unplaced elements, No", "Half", kToFile, "1", "1", true, {"Yes", "No"}, "Print cancelled."},
      {"many pages, Cancel", "Net-1", kToFile, "51", "1", false, {"Cancel"}, "Print cancelled."},
      {"overwrite Yes, many pages, Cancel", "Net-1", kToFile, "51", "1", true, {"Yes", "Cancel"}, "Print cancelled."},
      {"overwrite No", "Net-1", kToFile, "1", "1", true, {"No"}, "Print cancelled."},
      {"to the printer, unplaced elements, No", "Half", kToPrinter, "1", "1", false, {"No"}, "Print cancelled."},
      {"to the printer, many pages, Cancel", "Net-1", kToPrinter, "51", "1", false, {"Cancel"}, "Print cancelled."},
      {"nothing positioned", "Bare", kToFile, "1", "1", false, {"Ok"}, "Print failed."},
      {"no copies", "Net-1", kToPrinter, "1", "0", false, {}, "Print refused: the number of copies is 0."},
      {"no such folder", "Net-1", kToFile, "1", "1", false, {}, "Print failed.", "no-such-folder/out.ps"},
  };
  FakePrinter printer(environment_.home());
  window_->type(controls().printFileDirectory, environment_.home());
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    const std::string output = environment_.home() + "/" + each.file;
    window_->type(controls().printFileFileName, each.file);
    ASSERT_TRUE(show_view(each.view));
    // What an earlier case or test left behind would be taken for the work of this print. Removing
    // a file that is not there is no error, so the three removals need no check.
    fs::remove(output);
    fs::remove(printer.record());
    fs::remove(temporary_name(each.view));
    if (each.existing) std::ofstream(output) << "precious";
    window_->choose(controls().printDestination, each.destination);
    window_->type(controls().printPageColumns, each.columns);
    window_->type(controls().printPrinterCopies, each.copies);
    ScriptedNotices notices;
    notices.answer(each.answers);
    window_->press(controls().printApply);
    EXPECT_EQ(window_->footer(), each.footer);
    // Equal counts show that no expected question was skipped and that no further one came after
    // the print was given up.
    EXPECT_EQ(notices.shown().size(), each.answers.size());
    if (each.existing)
      EXPECT_EQ(read(output), "precious");
    else
      EXPECT_FALSE(fs::exists(output)) << "an empty output file was left";
    EXPECT_FALSE(fs::exists(printer.record())) << "the printer command ran";
    EXPECT_FALSE(fs::exists(temporary_name(each.view))) << "a temporary file was written";
  }
}

// The lower side of the limit: 50 columns by 1 row print at once, while 51 pages bring the
// question tested above.
TEST_F(PrintWindowTest, FiftyPagesPrintWithoutAQuestion) {
  window_->choose(controls().printDestination, 1);
  window_->type(controls().printFileDirectory, environment_.home());
  window_->type(controls().printPageColumns, "50");
  ScriptedNotices notices;
  window_->press(controls().printApply);
  EXPECT_TRUE(notices.shown().empty());
  EXPECT_EQ(settings().numberOfPages(), 50);
  EXPECT_EQ(window_->footer(), "Print completed to file '" + environment_.home() + "/Net-1.ps'.");
}

TEST_F(PrintWindowTest, CalculationsReportPagesAndSizeAndWriteNothing) {
  window_->choose(controls().printDestination, 1);
  window_->type(controls().printFileDirectory, environment_.home());
  window_->type(controls().printPageColumns, "2");
  window_->type(controls().printPageRows, "3");
  ScriptedNotices notices;
  window_->press(controls().printCalcPages);
  EXPECT_EQ(window_->footer(), "Number of pages: 2 column(s) by 3 row(s).");
  window_->choose(controls().printFormat, 1);
  // Scale To is still at its default, Both, so the size reported is the one in the form, 5.00 by
  // 5.00.
  window_->press(controls().printCalcImageSize);
  EXPECT_EQ(window_->footer(), "Size of EPSF image: 5.00\" wide by 5.00\" high.");
  // At actual size the image takes the drawing's size.
  window_->choose(controls().printEPSScaleTo, 0);
  window_->press(controls().printCalcImageSize);
  char actual[128];
  // The drawing's size is not written into the test. The calculation stores it in the settings,
  // and the expected footer is made from there with the same two decimals.
  std::snprintf(actual, sizeof(actual), "Size of EPSF image: %.2f\" wide by %.2f\" high.", settings().imageWidthInch(),
                settings().imageHeightInch());
  EXPECT_EQ(window_->footer(), actual);
  // Guards the comparison before it: had the size stayed at 5.00, footer and settings would still
  // agree and nothing would have been shown.
  EXPECT_NE(settings().imageWidthInch(), 5.0);
  EXPECT_TRUE(notices.shown().empty()) << "no question about the output file";
  EXPECT_FALSE(fs::exists(environment_.home() + "/Net-1.ps"));
  EXPECT_EQ(window_->dialog().pOTKDigraph()->numberOfNodes(), 0u) << "nothing of the view stays";
}

TEST_F(PrintWindowTest, ThePrinterCommandGetsItsArgumentsAsWords) {
  FakePrinter printer(environment_.home());
  const std::string &record = printer.record();

  // An empty printer name leaves out "-d" and its value altogether, and the footer says
  // "<default>". The second name holds a space and a semicolon and must arrive as one line of the
  // record, which shows that it was passed as one argument and not read by a shell.
  const struct {
    const char *printer;
    const char *copies;
    std::string arguments;
    std::string footer;
  } cases[] = {
      {"", "2", "-Tpostscript\n-n\n2\n" + temporary_name("Net-1") + "\n", "Print completed to '<default>', 1 page(s)."},
      {"lp0; touch pwned", "3", "-Tpostscript\n-d\nlp0; touch pwned\n-n\n3\n" + temporary_name("Net-1") + "\n",
       "Print completed to 'lp0; touch pwned', 1 page(s)."},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.printer);
    window_->type(controls().printPrinterName, each.printer);
    window_->type(controls().printPrinterCopies, each.copies);
    window_->press(controls().printApply);
    EXPECT_EQ(read(record), each.arguments);
    EXPECT_EQ(read(record + ".ps").substr(0, 4), "%!PS");
    EXPECT_EQ(window_->footer(), each.footer);
  }
  EXPECT_FALSE(fs::exists(environment_.home() + "/pwned"));

  // The script inherits this variable and ends with status 3, which the window must report as a
  // failure. It is unset afterwards because later fake printers would otherwise fail too.
  setenv("LP_STATUS", "3", 1);
  window_->type(controls().printPrinterName, "laser");
  window_->press(controls().printApply);
  EXPECT_EQ(window_->footer(), "Print failed to printer 'laser'.");
  unsetenv("LP_STATUS");
  fs::remove(temporary_name("Net-1"));
}

TEST_F(PrintWindowTest, ThePreviewerStartsInTheBackgroundWithAFreshFileEachTime) {
  std::string previewer = environment_.home() + "/previewer";
  // It waits until the test lets it go: a previewer run in the foreground would
  // still be waiting when the button's work returns, and would say so.
  std::string gate = environment_.home() + "/gate";
  // The script waits for the gate for at most 100 * 0.05 = 5 seconds, so a failed test does not
  // leave it running for good. It then writes its arguments to a file ending in its own process
  // id, which keeps the records of two previewers apart.
  write_script(previewer,
               "i=0; while [ ! -e \"$PREVIEW_GATE\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
               "[ -e \"$PREVIEW_GATE\" ] || echo 'never let go'\n"
               "printf '%s\\n' \"$@\" > \"$PREVIEW_RECORD.$$\"\n");
  setenv("PREVIEW_GATE", gate.c_str(), 1);
  std::string record = environment_.home() + "/preview";
  setenv("PREVIEW_RECORD", record.c_str(), 1);
  window_->choose(controls().printDestination, 2);

  // A bare command gets the file added as its last argument. A command that names $FILE itself
  // gets just the words it asks for, with $VIEW and $FILE filled in. The counter in the file name
  // goes from 0 to 1 between the two.
  const struct {
    std::string command;
    std::string arguments;
  } cases[] = {
      {previewer, temporary_name("Net-1", "0") + "\n"},
      {previewer + " -title \"$VIEW\" -- \"$FILE\"", "-title\nNet-1\n--\n" + temporary_name("Net-1", "1") + "\n"}};
  for (const auto &each : cases) {
    SCOPED_TRACE(each.command);
    // A record of the round before would be read as this round's. The dot in "preview." matters:
    // it spares the script itself, which is called "previewer" and lies in the same folder.
    for (const auto &entry : fs::directory_iterator(environment_.home()))
      if (entry.path().filename().string().rfind("preview.", 0) == 0) fs::remove(entry.path());
    fs::remove(gate);
    window_->type(controls().printPreviewCommand, each.command);
    window_->press(controls().printApply);
    // Creates the gate, and must come after the press: a previewer run in the foreground would
    // then have waited out its time before the button's work could return.
    std::ofstream{gate};
    EXPECT_EQ(window_->footer(), "Previewer launched (see stderr for messages).");
    std::string written;
    // Waits about 5 seconds at most, for text and not merely for a file, since the record can
    // exist for a moment before its lines are in it.
    for (int i = 0; i < 100 && written.empty(); ++i) {
      for (const auto &entry : fs::directory_iterator(environment_.home()))
        if (entry.path().filename().string().rfind("preview.", 0) == 0) written = read(entry.path().string());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(written, each.arguments);
  }
  EXPECT_EQ(window_->dialog().uniqueRunNumber(), 2);
  // Both files are still there with their content, so the second launch did not write over the
  // file that the first previewer may still be reading.
  for (const char *counter : {"0", "1"}) {
    EXPECT_EQ(read(temporary_name("Net-1", counter)).substr(0, 4), "%!PS");
    fs::remove(temporary_name("Net-1", counter));
  }
}

TEST_F(PrintWindowTest, ViewsThatCannotBePrintedSayWhy) {
  const struct {
    const char *view;
    std::vector<std::string> answers;
    std::string notice;
    std::string footer;
  } cases[] = {
      {"Bare",
       {},
       "The elements in this view have not been \npositioned and cannot be printed.\nUse the \"Layout...\" option on "
       "the \"Tools\" \nmenu to position the devices.\tOk",
       "Print failed."},
      {"Half",
       {"No"},
       "Some of the elements in this view have\nnot been positioned and cannot be printed.\nUse the \"Layout...\" "
       "option on the \"Tools\" \nmenu to position the devices.\n\nDo you want to continue and process \nonly the "
       "positioned elements?\tYes\tNo",
       "Print cancelled."},
      {"Half",
       {"Yes"},
       "Some of the elements in this view have\nnot been positioned",
       "Number of pages: 1 column(s) by 1 row(s)."},
      {"Empty", {}, "", "No elements in view."},
  };
  for (const auto &each : cases) {
    // "Half" occurs twice, so the first answer is added to tell the two cases apart in a failure
    // message.
    SCOPED_TRACE(std::string(each.view) + (each.answers.empty() ? "" : " " + each.answers[0]));
    ASSERT_TRUE(show_view(each.view));
    ScriptedNotices notices;
    notices.answer(each.answers);
    window_->press(controls().printCalcPages);
    EXPECT_EQ(window_->footer(), each.footer);
    std::vector<std::string> shown = notices.shown();
    if (each.notice.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      // The notice has to begin with the expected text, not equal it. This lets the second "Half"
      // case give just the opening words, while the others go on to the buttons.
      EXPECT_EQ(shown[0].find(recorded_text("Vimmar:\n\n" + each.notice)), 0u) << shown[0];
    }
  }
}

// The slash would split the file name into a folder and a file, so it becomes an underscore; the
// quote is allowed in a file name and stays. "it's a/b" thus prints to "it's a_b.ps".
TEST_F(PrintWindowTest, AViewNameWithASlashAndAQuoteStaysOneNameEverywhere) {
  ASSERT_TRUE(show_view("it's a/b"));
  window_->choose(controls().printDestination, 1);
  window_->type(controls().printFileDirectory, environment_.home());
  window_->press(controls().printApply);
  std::string path = environment_.home() + "/it's a_b.ps";
  EXPECT_EQ(window_->footer(), "Print completed to file '" + path + "'.");
  EXPECT_EQ(pages_rendered(path, false), 1);

  KWText name;
  window_->dialog().generateTmpPSFileName(&name, "it's a/b", 1);
  EXPECT_EQ(name.pString(), temporary_name("it's a_b"));
  EXPECT_EQ(window_->dialog().generateTmpPSFileName(nullptr, "x", 1), 4);

  std::string out = environment_.home() + "/variables";
  // The shell itself fills in VIEW and FILE inside double quotes, and text filled in that way is
  // not read as commands again. The semicolon and "$(id)" must therefore come out in the file
  // letter for letter.
  std::string command = "printf '%s|%s' \"$VIEW\" \"$FILE\" > '" + out + "'; ";
  EXPECT_EQ(window_->dialog().callSystemShell(command.c_str(), "it's a/b; rm -rf x $(id)", "/tmp/a'b", 0), 0);
  EXPECT_EQ(read(out), "it's a/b; rm -rf x $(id)|/tmp/a'b");
}

TEST_F(PrintWindowTest, WithoutTheConsoleNothingIsRead) {
  console_->close();
  window_->press(controls().printCalcPages);
  EXPECT_EQ(window_->footer(), "Unable to find OTK Console on desktop.");
}

// The result is 0 when a replacement was made, 1 when the variable does not occur, and 4 when the
// text is empty or null. The text changes in place, so each case builds its own, and it stays as
// it was when the result is not 0.
TEST(PrintText, SubstitutesTheFirstOccurrenceOnly) {
  const struct {
    const char *text;
    const char *variable;
    const char *value;
    int result;
    const char *after;
  } cases[] = {{"~/a/$VIEW/$VIEW.ps", "$VIEW", "Net", 0, "~/a/Net/$VIEW.ps"},
               {"~/x~", "~", "/home/u", 0, "/home/u/x~"},
               {"plain", "$VIEW", "Net", 1, "plain"},
               {"", "$VIEW", "Net", 4, ""}};
  for (const auto &each : cases) {
    KWText text(each.text);
    EXPECT_EQ(OTKDlgPrint::substVarInString(&text, each.variable, each.value), each.result) << each.text;
    EXPECT_STREQ(text.pString(), each.after);
  }
  EXPECT_EQ(OTKDlgPrint::substVarInString(nullptr, "$VIEW", "x"), 4);
}

}  // namespace
