#include "OTKMsgBox.h"

#include <string>
#include <vector>

#include "trellik/notice.h"
#include "vmr_messages.h"

namespace {

std::vector<std::string> buttons_of(short type) {
  switch (type) {
    case kNoticeYesNo: return {vmr_label(kButtonYes), vmr_label(kButtonNo)};
    case kNoticeOkOnly:
    case kNoticeOk: return {vmr_label(kButtonOk)};
    case kNoticeOkCancel: return {vmr_label(kButtonOk), vmr_label(kButtonCancel)};
    // A notice needs a button to be answered at all.
    default: return {vmr_label(kButtonOk)};
  }
}

bool asks_a_question(short type) { return type == kNoticeYesNo || type == kNoticeOkCancel; }

}  // namespace

// The toolkit centres a notice over its owner, or over the screen without
// one, which is where the console is expected to be.
int OTKMsgBox::show(unsigned long owner, short type, const char *, const char *text, OTKConsole *) {
  trellik::NoticeOptions options;
  options.owner = reinterpret_cast<trellik::Frame *>(owner);
  options.text = std::string(vmr_label(kNoticePrefix)) + (text ? text : "");
  options.buttons = buttons_of(type);
  int chosen = trellik::show_notice(options);
  if (!asks_a_question(type)) return kNoticeFirstButton;
  if (chosen < 0) return kNoticeNotShown;
  return chosen == 0 ? kNoticeFirstButton : kNoticeSecondButton;
}

OTKMsgBox *OTKMsgBoxCastDown(KWObject *object) { return dynamic_cast<OTKMsgBox *>(object); }
