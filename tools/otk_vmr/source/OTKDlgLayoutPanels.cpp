// The style panels of the Layout dialog and the layout library's settings
// they show: each fill sets controls from a graph, each write sets the
// dialog graph from the controls and saves the layout settings file.
#include <string>

#include "OTKDigraph.h"
#include "OTKDlgLayout.h"
#include "OTKMain.h"
#include "otkdlglayout_popup1_objects.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

// Circular node spacing: the slider shows the multiplier's percent above 1, plus this.
constexpr int kNodeSpaceOffset = 10;
// Symmetric node frame: the slider shows the percent plus this.
constexpr int kSymmetricFrameOffset = 40;
// The epsilon slider counts quarters: 0.75 shows as 3, and 3 is written back as 0.75. Anything
// finer is cut off when shown, so 0.3 shows as 1 and would be written as 0.25.
constexpr double kEpsilonSteps = 4.0;
// Hierarchical spacing is this many pixels at a frame of 100 percent.
constexpr int kSpacingAtFullFrame = 64;
constexpr int kPercent = 100;

// Bits of the layCircClusterMethod value, which can be set together: 3 means both groupings are
// ticked.
constexpr int kClusterByIPAddressBit = 1;
constexpr int kClusterByGroupIDBit = 2;
constexpr int kCheckedBit = 1;

// Justification of the library by the position of the choice, and back.
constexpr int kJustificationOfChoice[] = {1, 0, 2};

// Inverse of kJustificationOfChoice, so the two must change together. Any value other than 0 or 1
// falls to the third choice.
int choice_of_justification(int justification) {
  if (justification == 1) return 0;
  if (justification == 0) return 1;
  return 2;
}

}  // namespace

int OTKDlgLayout::setCircPanelFields(otkdlglayout_popup1_objects *objects, OTKDigraph *graph) {
  const KWCTailor *tailor = graph->pCGraph()->pCTailor();
  // A multiplier of 1.25 gives 125 + 0.5 - 100, cut to 25, and the offset puts the slider at 35.
  objects->layCircNodeSpaceSpin->set_value(
      static_cast<int>(tailor->nodeSpacingMultiplier() * kPercent + 0.5 - kPercent) + kNodeSpaceOffset);
  objects->layCircDegreeEntry->set_number(tailor->edgeDegree());
  bool by_address = tailor->clusterByIPAddress() == 1;
  bool by_group = tailor->clusterByGroupID() == 1;
  objects->layCircClusterMethod->set_value((by_address ? kClusterByIPAddressBit : 0) |
                                           (by_group ? kClusterByGroupIDBit : 0));
  // Each pop-up button is live only while its own grouping is on.
  objects->layCircNetmaskButton->set_active(by_address);
  objects->layCircClusterButton->set_active(by_group);
  return kVmrOk;
}

// Reverses the arithmetic of setCircPanelFields: a slider at 35 gives (35 - 10) / 100 + 1 = 1.25.
// The dialog graph is complete before the settings file is written.
int OTKDlgLayout::writeCircDefaults(otkdlglayout_popup1_objects *objects) {
  KWCTailor *tailor = pOTKDigraph_->pCGraph()->pCTailor();
  float multiplier =
      static_cast<float>(objects->layCircNodeSpaceSpin->value() - kNodeSpaceOffset) / kPercent + 1.0f;
  tailor->nodeSpacingMultiplier(multiplier);
  tailor->edgeDegree(objects->layCircDegreeEntry->number());
  int method = objects->layCircClusterMethod->value();
  tailor->clusterByIPAddress(method & kClusterByIPAddressBit ? 1 : 0);
  tailor->clusterByGroupID(method & kClusterByGroupIDBit ? 1 : 0);
  // No control of this panel shows this setting; each write turns it on.
  tailor->automateGroupIDs(1);
  return writeLayoutSettingsFile();
}

int OTKDlgLayout::setHierPanelFields(otkdlglayout_popup1_objects *objects, OTKDigraph *graph) {
  const KWHTailor *tailor = graph->pHGraph()->pHTailor();
  int orientation = tailor->hlevelOrientation() == 0 ? 0 : 1;
  objects->layHierOrientation->set_value(orientation);
  layHierOrientation(objects, orientation);
  objects->layHierJustification->set_value(choice_of_justification(tailor->hlevelJustification()));
  objects->layHierLevelFrameSpin->set_value(tailor->pHLevelFramePercent()->framePercent());
  objects->layHierNodeFrameSpin->set_value(tailor->pHNodeFramePercent()->framePercent());
  objects->layHierMinSlopeSpin->set_number(tailor->minimumSlopePercent());
  setHierStretchBuses(objects, graph);
  bool stagger = tailor->staggerEndNodes() == 1;
  objects->layHierStaggerEndNodes->set_value(stagger ? kCheckedBit : 0);
  objects->layHierStaggerEndNodesBy->set_active(stagger);
  objects->layHierPixelMessage->set_active(stagger);
  objects->layHierStaggerEndNodesBy->set_number(tailor->staggerEndNodesBy());
  return kVmrOk;
}

int OTKDlgLayout::writeHierDefaults(otkdlglayout_popup1_objects *objects) {
  KWHTailor *tailor = pOTKDigraph_->pHGraph()->pHTailor();
  tailor->hlevelOrientation(objects->layHierOrientation->value());
  tailor->hlevelJustification(kJustificationOfChoice[objects->layHierJustification->value() % 3]);
  int level = objects->layHierLevelFrameSpin->value();
  tailor->pHLevelFramePercent()->framePercent(level);
  tailor->hlevelSpacing(level * kSpacingAtFullFrame / kPercent);
  int node = objects->layHierNodeFrameSpin->value();
  tailor->pHNodeFramePercent()->framePercent(node);
  tailor->hnodeSpacing(node * kSpacingAtFullFrame / kPercent);

  tailor->minimumSlopePercent(objects->layHierMinSlopeSpin->number());

  pOTKDigraph_->pOTKTailor()->layoutHierStretchBuses(objects->layHierStretchBuses->value());
  tailor->staggerEndNodes(objects->layHierStaggerEndNodes->value() & kCheckedBit ? 1 : 0);
  tailor->staggerEndNodesBy(objects->layHierStaggerEndNodesBy->number());
  return writeLayoutSettingsFile();
}

int OTKDlgLayout::setSymmPanelFields(otkdlglayout_popup1_objects *objects, OTKDigraph *graph) {
  const KWSTailor *tailor = graph->pSGraph()->pSTailor();
  // A frame of 60 percent puts the slider at 100; writeSymmDefaults takes the 40 off again.
  objects->laySymmEdgeMultiplier->set_value(tailor->regularNodeFramePercent() + kSymmetricFrameOffset);
  objects->laySymmShrinkagePercentage->set_value(tailor->shrinkagePercent());
  objects->laySymmEpsilon->set_value(static_cast<int>(tailor->epsilon() * kEpsilonSteps));
  objects->laySymmSeed->set_value(tailor->randomSeed());
  objects->laySymmSaveCoord->set_value(tailor->useSavedCoordinates() ? kCheckedBit : 0);
  return kVmrOk;
}

int OTKDlgLayout::writeSymmDefaults(otkdlglayout_popup1_objects *objects) {
  KWSTailor *tailor = pOTKDigraph_->pSGraph()->pSTailor();
  tailor->regularNodeFramePercent(objects->laySymmEdgeMultiplier->value() - kSymmetricFrameOffset);
  tailor->shrinkagePercent(objects->laySymmShrinkagePercentage->value());
  // Dividing as float keeps the quarters: a slider at 3 gives 0.75, where integer division would
  // give 0.
  tailor->epsilon(static_cast<float>(objects->laySymmEpsilon->value() / static_cast<float>(kEpsilonSteps)));
  tailor->randomSeed(objects->laySymmSeed->value());
  tailor->useSavedCoordinates(objects->laySymmSaveCoord->value() & kCheckedBit ? 1 : 0);
  return writeLayoutSettingsFile();
}

void OTKDlgLayout::setLayoutAllViewsPanelField(otkdlglayout_popup1_objects *objects) {
  // Reads the dialog's own graph, while the panel fills take the graph they are to show.
  objects->setting2->set_value(pOTKDigraph_->pOTKTailor()->layoutAllViews() ? kCheckedBit : 0);
}

void OTKDlgLayout::setHierStretchBuses(otkdlglayout_popup1_objects *objects, OTKDigraph *graph) {
  objects->layHierStretchBuses->set_value(graph->pOTKTailor()->layoutHierStretchBuses());
}

// Renames the choices and leaves the selected positions alone, so the first justification reads as
// left when the orientation is 1 and as top when it is 0. Other orientations change nothing and
// still return kVmrOk.
int OTKDlgLayout::layHierOrientation(otkdlglayout_popup1_objects *objects, int orientation) {
  if (orientation != 0 && orientation != 1) return kVmrOk;
  bool vertical = orientation == 1;
  const char *alignment[] = {vertical ? kLabelLeft : kLabelTop, kLabelCenter, vertical ? kLabelRight : kLabelBottom};
  const char *buses[] = {vertical ? kLabelTall : kLabelWide, vertical ? kLabelShort : kLabelNarrow, kLabelAsIs};
  for (int i = 0; i < 3; ++i) {
    objects->layHierJustification->set_choice(i, vmr_label(alignment[i]));
    objects->layHierStretchBuses->set_choice(i, vmr_label(buses[i]));
  }
  return kVmrOk;
}

int OTKDlgLayout::layCircSelectGroupID(otkdlglayout_popup1_objects *) {
  // Changes the dialog graph at once, without writing the settings file.
  pOTKDigraph_->pCGraph()->pCTailor()->clusterByGroupID(1);
  return kVmrOk;
}

// Asks before group ID clustering is turned off. The result tells the caller what happened: kVmrOk
// when it was off already, kVmrFailed when the user confirmed and it is now off, kVmrNothingDone
// when the user kept it.
int OTKDlgLayout::layCircDeselectGroupID(otkdlglayout_popup1_objects *objects) {
  KWCTailor *tailor = pOTKDigraph_->pCGraph()->pCTailor();
  if (tailor->clusterByGroupID() != 1) return kVmrOk;
  if (show_notice(progressWindow(), kVMRM203W, vmr_message(kNoticeGroupIDReset), pOTKMain_->pOTKConsole()) ==
      kNoticeFirstButton) {
    tailor->clusterByGroupID(0);
    return kVmrFailed;
  }
  // The user kept the grouping, so its tick is put back. Or-ing the bit in leaves the address
  // grouping as it is: 1 becomes 3.
  objects->layCircClusterMethod->set_value(objects->layCircClusterMethod->value() | kClusterByGroupIDBit);
  objects->layCircClusterButton->set_active(true);
  return kVmrNothingDone;
}
