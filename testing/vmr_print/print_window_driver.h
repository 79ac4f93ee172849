// Opens the layout assistant's print window in this process, as "otk_vmr
// -print" does, and works its controls the way a user's clicks and typing
// would: for the print window's tests and the demo's print run.
#pragma once

#include <string>

#include "OTKDlgPrint.h"
#include "OTKMain.h"
#include "otkdlgprint_window1.h"

namespace vmr_print {

class PrintWindow {
 public:
  PrintWindow() = default;
  PrintWindow(const PrintWindow &) = delete;
  PrintWindow &operator=(const PrintWindow &) = delete;
  // Destroys the window and lets the toolkit take it down.
  ~PrintWindow();

  // Reads the defaults, opens the database, finds the console and shows the
  // filled window (the display must be open). False when a step fails.
  bool open(int argc = 0, char **argv = nullptr);

  OTKMain &main() { return main_; }
  OTKDlgPrint &dialog() { return dialog_; }
  otkdlgprint_window1_objects &controls() { return Otkdlgprint_window1; }

  // A click on a button; a choice or check box set as a click on it would.
  void press(trellik::Button *button);
  void choose(trellik::Choice *choice, int index);
  void check(trellik::CheckBoxes *box, bool on);
  // Replaces the field's text as typing would.
  void type(trellik::TextField *field, const std::string &text);
  std::string footer() const;
  // Lets the toolkit handle what is pending.
  static void settle();

 private:
  OTKMain main_;
  OTKDlgPrint dialog_;
  bool opened_ = false;
};

}  // namespace vmr_print
