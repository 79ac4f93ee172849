// Where the Layout dialog meets the grouping and netmask pop-ups of its
// circular panel: their dialog objects, their windows, and opening them.
#include "OTKDigraph.h"
#include "OTKDlgCluster.h"
#include "OTKDlgLayout.h"
#include "OTKDlgMask.h"
#include "vmr_results.h"

namespace {

// A pop-up that loaded its list is pinned and shown; otherwise it goes away.
int show_if_loaded(trellik::Frame *popup, int result) {
  if (!popup) return result;
  popup->set_pinned(result == kVmrOk);
  if (result == kVmrOk) popup->show();
  else popup->hide();
  return result;
}

}  // namespace

void OTKDlgLayout::createPopupDialogs() {
  pOTKDlgCluster_ = new OTKDlgCluster;
  pOTKDlgMask_ = new OTKDlgMask;
}

void OTKDlgLayout::deletePopupDialogs() {
  // The grouping dialog forgets its graph before the graph goes.
  if (pOTKDlgCluster_) {
    OTKDigraph *graph = pOTKDlgCluster_->pOTKDigraph();
    pOTKDlgCluster_->pOTKDigraph(nullptr);
    delete graph;
  }
  delete pOTKDlgCluster_;
  pOTKDlgCluster_ = nullptr;
  delete pOTKDlgMask_;
  pOTKDlgMask_ = nullptr;
}

void OTKDlgLayout::createPopupControls(trellik::Frame *layoutFrame) {
  Otkdlgcluster_layClusterPopup1.objects_initialize(layoutFrame);
  Otkdlgmask_layNetmaskPopup.objects_initialize(layoutFrame);
  pOTKDlgMaskTRKObjects_ = &Otkdlgmask_layNetmaskPopup;
}

int OTKDlgLayout::openClusterPopup(otkdlglayout_popup1_objects *objects) {
  otkdlgcluster_layClusterPopup1_objects *set = &Otkdlgcluster_layClusterPopup1;
  int result = pOTKDlgCluster_->init(pOTKMain_, this, objects, set);
  return show_if_loaded(set->layClusterPopup1, result);
}

int OTKDlgLayout::openMaskPopup(otkdlglayout_popup1_objects *objects) {
  int result = pOTKDlgMask_->init(pOTKMain_, this, objects, pOTKDlgMaskTRKObjects_);
  return show_if_loaded(pOTKDlgMaskTRKObjects_ ? pOTKDlgMaskTRKObjects_->layNetmaskPopup : nullptr, result);
}
