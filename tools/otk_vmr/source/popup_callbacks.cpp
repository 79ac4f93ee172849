// Notify callbacks of the grouping and netmask pop-ups: each finds its dialog
// through the running Layout dialog and its control set through INSTANCE.
#include "OTKDlgCluster.h"
#include "OTKDlgLayout.h"
#include "OTKDlgMask.h"

namespace {

// Null when no Layout dialog is running, or when that dialog has no grouping dialog to give. The
// callbacks ask again on each event, so an event that finds no dialog is dropped.
OTKDlgCluster *grouping_dialog() { return pOTKDlgLayoutGlobal ? pOTKDlgLayoutGlobal->pOTKDlgCluster() : nullptr; }
OTKDlgMask *netmask_dialog() { return pOTKDlgLayoutGlobal ? pOTKDlgLayoutGlobal->pOTKDlgMask() : nullptr; }

}  // namespace

void layClusterListSortBy_notify_callback(trellik::Choice &, int value) {
  if (OTKDlgCluster *dialog = grouping_dialog()) dialog->layClusterListSortBy(value);
}

void layClusterListFilter_notify_callback(trellik::Choice &, int value) {
  if (OTKDlgCluster *dialog = grouping_dialog()) dialog->layClusterListFilter(value);
}

// Passes on select and deselect with the row number and drops other list operations. Deselection
// counts here, so the dialog hears of rows leaving the selection as well as joining it.
void layClusterListNotify(trellik::ScrollList &, trellik::ListOp op, int row) {
  OTKDlgCluster *dialog = grouping_dialog();
  if (!dialog) return;
  if (op == trellik::ListOp::deselect) dialog->layClusterListDeselect(row);
  else if (op == trellik::ListOp::select) dialog->layClusterListSelect(row);
}

void layClusterListRefresh_notify_callback(trellik::Button &) {
  if (OTKDlgCluster *dialog = grouping_dialog()) dialog->layClusterListRefresh();
}

void layClusterListResetGroup_notify_callback(trellik::Button &) {
  if (OTKDlgCluster *dialog = grouping_dialog()) dialog->layClusterListResetGroup();
}

// The pressed button leads to its control set, so the set must have been stored in it with
// keep_set before it can be pressed. The refresh and reset-group callbacks above work without a
// set.
void layClusterApply_notify_callback(trellik::Button &item) {
  if (OTKDlgCluster *dialog = grouping_dialog())
    dialog->layClusterApply(control_set_of<otkdlgcluster_layClusterPopup1_objects>(item));
}

void layClusterReset_notify_callback(trellik::Button &item) {
  if (OTKDlgCluster *dialog = grouping_dialog())
    dialog->layClusterReset(control_set_of<otkdlgcluster_layClusterPopup1_objects>(item));
}

// The set type named here must match the one stored in the button, which for this pop-up differs
// from that of the grouping pop-up.
void layNetmaskApply_notify_callback(trellik::Button &item) {
  if (OTKDlgMask *dialog = netmask_dialog()) dialog->layNetmaskApply(control_set_of<otkdlgmask_layNetmaskPopup_objects>(item));
}

void layNetmaskReset_notify_callback(trellik::Button &item) {
  if (OTKDlgMask *dialog = netmask_dialog()) dialog->layNetmaskReset(control_set_of<otkdlgmask_layNetmaskPopup_objects>(item));
}

void layNetmaskDefaults_notify_callback(trellik::Button &item) {
  if (OTKDlgMask *dialog = netmask_dialog())
    dialog->layNetmaskDefaults(control_set_of<otkdlgmask_layNetmaskPopup_objects>(item));
}

// Reacts to selection alone: a deselect leaves the netmask dialog as it was, unlike in
// layClusterListNotify.
void layNetmaskListNotify(trellik::ScrollList &, trellik::ListOp op, int row) {
  OTKDlgMask *dialog = netmask_dialog();
  if (dialog && op == trellik::ListOp::select) dialog->layNetmaskListSelect(row);
}
