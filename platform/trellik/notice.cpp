// Notices: scripted for tests, on standard error without windows, and
// otherwise a modal message box with its own loop.
#include "trellik/notice.h"

#include <Xm/DialogS.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "detail.h"
#include "trellik/frame.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

namespace trellik {
namespace {

// Puts a notice with a few buttons to the user and returns the index of the one chosen.
// show_notice trims its copy of the options and records the notice if a record file is set. The
// answer then comes from a script file, from the default button in batch mode, or from a modal
// dialog, in that order. The dialog runs a nested event loop, with the program's handlers
// suspended, until a callback stores an answer in a Dialog on the stack.
constexpr const char *kAnswersVariable = "TRELLIK_NOTICE_ANSWERS";
constexpr const char *kRecordVariable = "TRELLIK_NOTICE_RECORD";
// A notice waits for its answer as long as the user takes.
constexpr std::chrono::hours kNoticeWait(24 * 365);

// The backslash is escaped too, so that a typed backslash and n can be told from a real line feed
// in the record.
std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// One line a notice: the text (backslash, line feed and tab escaped), then each button after a tab.
void record(const NoticeOptions &options) {
  const char *path = std::getenv(kRecordVariable);
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::app);
  out << escaped(options.text);
  for (const std::string &button : options.buttons) out << '\t' << escaped(button);
  out << '\n';
}

// Not a button index: no script of answers is set.
constexpr int kNoScript = -2;

// The scripted answer, or kNoScript.
int scripted_answer(const NoticeOptions &options) {
  const char *path = std::getenv(kAnswersVariable);
  if (!path || !*path) return kNoScript;
  // The file is read afresh each time, so a test may write answers as it goes.
  static std::size_t answered = 0;
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string next; std::getline(in, next);) lines.push_back(next);
  // Each scripted notice of the process uses up one line, matched or not. A line that names no
  // button, or a script that has run out, leads to the default button.
  std::string line = answered < lines.size() ? lines[answered] : std::string();
  ++answered;
  auto found = std::find(options.buttons.begin(), options.buttons.end(), line);
  if (found == options.buttons.end()) return options.default_button;
  return static_cast<int>(found - options.buttons.begin());
}

// Shared by the callbacks and the waiting loop. An answer of kNoticeNotShown means the dialog is
// still open.
struct Dialog {
  int answer = kNoticeNotShown;
  int default_button = 0;
};

// The message box has three fixed buttons, told apart by the reason: OK is 0, Cancel 1 and Help 2,
// the order in which show_on_display hands out the labels.
void on_button(Widget, XtPointer client, XtPointer data) {
  auto *dialog = static_cast<Dialog *>(client);
  auto *info = static_cast<XmAnyCallbackStruct *>(data);
  if (info->reason == XmCR_OK) dialog->answer = 0;
  else if (info->reason == XmCR_CANCEL) dialog->answer = 1;
  else dialog->answer = 2;
}

void on_close(Widget, XtPointer client, XtPointer) {
  auto *dialog = static_cast<Dialog *>(client);
  dialog->answer = dialog->default_button;
}

// A destroyed owner can no longer hold a dialog, so the hidden shell stands in for it.
Widget notice_parent(Frame *owner) {
  if (owner && !owner->destroyed()) return owner->widget();
  return detail::hidden_shell();
}

int show_on_display(const NoticeOptions &options) {
  Dialog dialog;
  dialog.default_button = options.default_button;
  Widget parent = notice_parent(options.owner);
  Arg args[5];
  int n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), ++n;
  XtSetArg(args[n], XmNrenderTable, detail::render_table()), ++n;
  XtSetArg(args[n], XmNlabelRenderTable, detail::render_table()), ++n;
  XtSetArg(args[n], XmNbuttonRenderTable, detail::render_table()), ++n;
  XtSetArg(args[n], XmNdefaultPosition, options.owner ? True : False), ++n;
  Widget box = XmCreateMessageDialog(parent, const_cast<char *>("notice"), args, n);
  const unsigned char child_of[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON};
  const char *label_of[] = {XmNokLabelString, XmNcancelLabelString, XmNhelpLabelString};
  const char *callback_of[] = {XmNokCallback, XmNcancelCallback, XmNhelpCallback};
  for (int i = 0; i < kNoticeMaxButtons; ++i) {
    // The box is created with all three buttons, so the spare ones are taken away: with two labels
    // the help button goes.
    if (i >= static_cast<int>(options.buttons.size())) {
      XtUnmanageChild(XmMessageBoxGetChild(box, child_of[i]));
      continue;
    }
    detail::set_string(box, label_of[i], options.buttons[i], TextStyle::plain);
    XtAddCallback(box, callback_of[i], on_button, &dialog);
  }
  const unsigned char default_type[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON};
  // With automatic unmanaging off, the box stays up after a press until it is destroyed below.
  XtVaSetValues(box, XmNdefaultButtonType, default_type[options.default_button], XmNautoUnmanage, False, nullptr);
  detail::set_string(box, XmNmessageString, options.text, TextStyle::plain);
  detail::set_string(box, XmNdialogTitle, "Notice", TextStyle::plain);
  Widget shell = XtParent(box);
  // Closing the window must not remove the shell by itself: on_close turns it into the default
  // answer, which ends the loop in the ordinary way.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  XmAddWMProtocolCallback(shell, XmInternAtom(display(), const_cast<char *>("WM_DELETE_WINDOW"), False), on_close,
                          &dialog);
  // Suspended before the box appears, so that the nested loop runs none of the program's handlers;
  // resume_handlers below balances it.
  suspend_handlers();
  XtManageChild(box);
  if (!options.owner) {
    Dimension width = 0;
    Dimension height = 0;
    // The shell has its size only once the box is managed, so centring comes after that: 300 wide
    // on a screen of 1280 gives x 490.
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
    Screen *screen = XtScreen(shell);
    XtVaSetValues(shell, XmNx, static_cast<Position>((WidthOfScreen(screen) - width) / 2), XmNy,
                  static_cast<Position>((HeightOfScreen(screen) - height) / 2), nullptr);
  }
  run_until([&dialog] { return dialog.answer != kNoticeNotShown; }, kNoticeWait);
  // The box is destroyed before the handlers resume, so those held back run without it.
  XtDestroyWidget(shell);
  flush();
  resume_handlers();
  return dialog.answer;
}

}  // namespace

int show_notice(const NoticeOptions &given) {
  NoticeOptions options = given;
  if (options.buttons.size() > static_cast<std::size_t>(kNoticeMaxButtons)) options.buttons.resize(kNoticeMaxButtons);
  if (options.buttons.empty()) return kNoticeNotShown;
  // Relies on the test for no buttons above, since clamp needs an upper bound of at least 0. With
  // three buttons a default of 5 becomes 2.
  options.default_button = std::clamp(options.default_button, 0, static_cast<int>(options.buttons.size()) - 1);
  record(options);
  int scripted = scripted_answer(options);
  if (scripted != kNoScript) return scripted;
  if (batch()) {
    // The text is printed as it stands, never used as a format.
    std::fputs(options.text.c_str(), stderr);
    if (options.text.empty() || options.text.back() != '\n') std::fputc('\n', stderr);
    return options.default_button;
  }
  return show_on_display(options);
}

}  // namespace trellik
