// Where the Layout dialog meets the grouping and netmask pop-ups of its
// circular panel: their dialog objects, their windows, and opening them.
// Until those dialogs come, their buttons say they are not there yet.
#include <cstdio>

#include "OTKDlgLayout.h"
#include "vmr_messages.h"
#include "vmr_results.h"

void OTKDlgLayout::createPopupDialogs() {}

void OTKDlgLayout::deletePopupDialogs() {}

void OTKDlgLayout::createPopupControls(trellik::Frame *) {}

int OTKDlgLayout::openClusterPopup(otkdlglayout_popup1_objects *) {
  std::fprintf(stderr, vmr_message(kMsgDialogNotYet), "Grouping");
  return kVmrNothingDone;
}

int OTKDlgLayout::openMaskPopup(otkdlglayout_popup1_objects *) {
  std::fprintf(stderr, vmr_message(kMsgDialogNotYet), "Netmask");
  return kVmrNothingDone;
}
