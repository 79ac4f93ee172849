// Modal notices of the layout assistant, each with a "VMRM" identifier.
#pragma once

#include "kw/kwobject.h"

class OTKConsole;

// Notice types.
constexpr short kNoticeOkOnly = 0;
constexpr short kNoticeYesNo = 1;
constexpr short kNoticeOk = 2;
constexpr short kNoticeOkCancel = 3;

// Notice results.
constexpr int kNoticeNotShown = 0;
constexpr int kNoticeSecondButton = 1;  // "No", "Cancel"
constexpr int kNoticeFirstButton = 2;   // "Yes", "Ok"

class OTKMsgBox : public KWObject {
 public:
  OTKMsgBox() = default;
  OTKMsgBox(const OTKMsgBox &other) : KWObject(other) {}
  OTKMsgBox &operator=(const OTKMsgBox &) { return *this; }
  void vCopyConstructor(const KWObject *) override {}

  // owner is a toolkit frame (0: none); id names the notice and is not shown.
  int show(unsigned long owner, short type, const char *id, const char *text, OTKConsole *console);
};

OTKMsgBox *OTKMsgBoxCastDown(KWObject *object);
