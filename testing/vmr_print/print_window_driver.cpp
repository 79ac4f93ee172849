/*
 * Works the real print window from code. open() runs the start-up steps in order and stops at the
 * first that fails; the control calls then fire widget callbacks or set text, and settle() gives
 * the toolkit time to react before the next step.
 */
#include "print_window_driver.h"

#include <Xm/ToggleB.h>

#include <chrono>

#include "otkdb.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_results.h"

namespace vmr_print {

namespace {
constexpr std::chrono::milliseconds kSettleTime(30);
}  // namespace

// Does nothing unless open() succeeded. The global struct is reset because its pointers refer to
// the destroyed window.
PrintWindow::~PrintWindow() {
  if (!opened_ || !controls().window1) return;
  controls().window1->destroy();
  controls() = otkdlgprint_window1_objects();
  settle();
}

bool PrintWindow::open(int argc, char **argv) {
  if (!trellik::has_display()) return false;
  INSTANCE = trellik::create_key();
  main_.readOTKMainDefaults();
  if (!otkdb_open()) return false;
  main_.pOTKConsole()->init(main_.pOTKUserName()->pString());
  dialog_.pOTKMain(&main_);
  if (dialog_.init(&main_, argc, argv) != kVmrOk) return false;
  dialog_.createPrintWindow();
  opened_ = true;
  settle();
  return true;
}

void PrintWindow::press(trellik::Button *button) {
  XtCallCallbacks(button->control(), XmNactivateCallback, nullptr);
  settle();
}

void PrintWindow::choose(trellik::Choice *choice, int index) {
  // The last True makes Motif run the value-changed callbacks, as a click would.
  XmToggleButtonSetState(choice->choice_widget(index), True, True);
  settle();
}

void PrintWindow::check(trellik::CheckBoxes *box, bool on) {
  XmToggleButtonSetState(box->choice_widget(0), on ? True : False, True);
  settle();
}

void PrintWindow::type(trellik::TextField *field, const std::string &text) {
  field->set_value(text);
  settle();
}

std::string PrintWindow::footer() const { return Otkdlgprint_window1.window1->left_footer(); }

void PrintWindow::settle() {
  trellik::flush();
  trellik::run_for(kSettleTime);
}

}  // namespace vmr_print
