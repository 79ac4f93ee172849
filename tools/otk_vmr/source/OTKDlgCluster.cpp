#include "OTKDlgCluster.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKQSDList.h"
#include "database_write.h"
#include "vmr_messages.h"
#include "vmr_results.h"

namespace {

// A row: the name from column 0, the group number ending at column 24, the address from column 30.
constexpr std::size_t kNameColumns = 21;
constexpr std::size_t kGroupLastColumn = 24;
constexpr std::size_t kAddressColumn = 30;
// The filter lists group choices up to this group, then one overflow choice.
constexpr int kHighestListedGroup = 99;

// Starts from a full row of blanks and overwrites parts of it, so the columns stay aligned
// whatever the lengths of name and number. A node without a cluster gets a blank name.
std::string row_text(const OTKNode *node) {
  std::string text(kListRowLength, ' ');
  std::string name = node->pOTKCluster() ? node->pOTKCluster()->pElementName()->pString() : "";
  // For a name made up of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // whole name is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  text.replace(0, std::min(name.size(), kNameColumns), name, 0, kNameColumns);
  std::string group = std::to_string(node->pCNode()->groupID());
  // Right-aligns the number: group 12 has two digits, so it starts at 25 - 2 = 23 and fills
  // columns 23 and 24. Four digits start at 21, just behind the name. The comparison keeps the
  // unsigned subtraction from wrapping for a very long number.
  std::size_t start = group.size() > kGroupLastColumn + 1 ? 0 : kGroupLastColumn + 1 - group.size();
  text.replace(start, group.size(), group);
  std::string address = shown_ip_address(node);
  text.replace(kAddressColumn, address.size(), address);
  // An address that runs past the end has made the string longer; this cuts it back to the row
  // length.
  text.resize(kListRowLength);
  return text;
}

void set_field(trellik::TextField *field, const char *text, bool active) {
  field->set_value(text);
  field->set_active(active);
}

}  // namespace

// The pop-up may be gone by now: only the graph goes.
OTKDlgCluster::~OTKDlgCluster() {
  // Unlike deleteOTKDigraph, this leaves the list alone, since emptying it would touch widgets.
  OTKDigraph *graph = pOTKDigraph_;
  pOTKDigraph_ = nullptr;
  delete graph;
}

void OTKDlgCluster::deleteOTKDigraph() {
  // Rows name nodes of the graph: they go first.
  if (list()) emptyClusterListbox();
  OTKDigraph *graph = pOTKDigraph_;
  pOTKDigraph_ = nullptr;
  delete graph;
}

// Null until the pop-up's objects are set; callers use that as the test for whether there is a
// list to work on.
trellik::ScrollList *OTKDlgCluster::list() const {
  return pDlgClusterObjects_ ? pDlgClusterObjects_->layClusterMainList : nullptr;
}

// The cast relies on loadListboxRow, which hands an OTKNode to put_list_row as the row's data. The
// pointer is good only as long as the graph that the rows were filled from.
OTKNode *OTKDlgCluster::nodeOfRow(int row) const { return static_cast<OTKNode *>(row_data(list(), row)); }

trellik::Frame *OTKDlgCluster::layoutFrame() const {
  return progressWindow_ ? dynamic_cast<trellik::Frame *>(progressWindow_->owner()) : nullptr;
}

int OTKDlgCluster::init(OTKMain *main, OTKDlgLayout *layout, otkdlglayout_popup1_objects *layoutObjects,
                        otkdlgcluster_layClusterPopup1_objects *clusterObjects) {
  main_ = main;
  pOTKDlgLayout_ = layout;
  pDlgLayoutObjects_ = layoutObjects;
  pDlgClusterObjects_ = clusterObjects;
  progressWindow_ = clusterObjects ? clusterObjects->layClusterPopup1 : nullptr;
  // Uses the filter and sort order kept in this object, so a pop-up opened again starts with the
  // user's last choices.
  return loadListbox(filter_, sort_);
}

int OTKDlgCluster::loadListbox(int filter, int sort) {
  if (!main_) return kVmrBadArgument;
  // The new graph is made before the old one is dropped: if this fails, the list and its graph are
  // still there and still match.
  OTKDigraph *fresh = main_->newOTKDigraph(kDialogLayout, KW_STYLE_CIRCULAR, 0, 0, nullptr);
  if (!fresh) return kVmrNoResource;
  deleteOTKDigraph();
  pOTKDigraph_ = fresh;
  // Remembers which view the rows belong to; stillOnLoadedView compares against this name before
  // group numbers are written.
  loadedView_ = main_->pOTKConsole()->pCurrentOTKViewName()->pString();
  int result = fresh->readDB(0);
  if (result == kVmrOk) return loadListboxRows(fresh, pDlgClusterObjects_, filter, sort);
  // The old rows are already gone here, so the list stays empty and the message goes to the Layout
  // frame's footer rather than the pop-up's.
  if (result == kVmrNothingDone) {
    if (trellik::Frame *frame = layoutFrame()) frame->set_left_footer(kFooterNoElements);
    trellik::bell();
  }
  return result;
}

bool OTKDlgCluster::sortNodes(KWDList &nodes, int sort) {
  std::unique_ptr<KWQSDList> by_name(new (std::nothrow) OTKNameQSDList);
  if (!by_name) return false;
  // The name sort runs for every order, and a group or address sort then works on the list already
  // ordered by name. The nothrow allocations turn lack of memory into a false result instead of an
  // exception.
  by_name->qsortDList(&nodes);
  std::unique_ptr<KWQSDList> then;
  if (sort == kClusterSortByGroup) then.reset(new (std::nothrow) OTKGroupQSDList);
  else if (sort == kClusterSortByIP) then.reset(new (std::nothrow) OTKIPQSDList);
  else return true;
  if (!then) return false;
  then->qsortDList(&nodes);
  return true;
}

int OTKDlgCluster::loadListboxRows(OTKDigraph *graph, otkdlgcluster_layClusterPopup1_objects *set, int filter,
                                   int sort) {
  if (!graph || !set) return kVmrBadArgument;
  hideClusterListBox(set);
  emptyClusterListbox();
  KWDList working;
  // Sorting works on a copy of the list, so the order of the graph's own node list is left as it
  // is.
  working.copyDList(*graph->pNodeDList());
  if (!sortNodes(working, sort)) {
    // The rows were emptied above, so the list comes back empty and the detail fields are blanked
    // to match.
    showClusterListBox(set);
    clearDetailFields(false);
    return kVmrNoResource;
  }
  int row = 0;
  int highest = 0;
  for (KWObject *object : working) {
    auto *node = OTKNodeCastDown(object);
    int group = node->pCNode()->groupID();
    // Taken over all nodes, before the filter is applied, so that the filter still offers the
    // other groups while one group is shown.
    highest = std::max(highest, group);
    // Filter 1 matches group 0 and filter 4 matches group 3. The row number advances only for
    // nodes that pass, which keeps the rows without gaps.
    if (filter == kClusterFilterAll || group == filter - 1) loadListboxRow(node, kRowInsert, 0, row++);
  }
  setGroupFilter(set, highest, filter);
  showClusterListBox(set);
  layClusterListSelect(0);
  return kVmrOk;
}

int OTKDlgCluster::loadListboxRow(OTKNode *node, int mode, int select, int row) {
  if (!list() || !node) return kVmrBadArgument;
  return put_list_row(*list(), row_text(node), node, mode, select, row);
}

int OTKDlgCluster::setGroupFilter(otkdlgcluster_layClusterPopup1_objects *set, int highest, int filter) {
  std::vector<std::string> choices{vmr_label(kLabelFilterAll), vmr_label(kLabelFilterUngrouped)};
  for (int group = 1; group <= highest && group <= kHighestListedGroup; ++group) {
    char text[64];
    std::snprintf(text, sizeof text, vmr_label(kLabelFilterGroup), group);
    choices.emplace_back(text);
  }
  if (highest > kHighestListedGroup) choices.emplace_back(vmr_label(kLabelFilterMaxExceeded));
  set->layClusterListFilter->set_choices(choices);
  set->layClusterListFilter->set_value(filter);
  return kVmrOk;
}

// Two lookups are enough: whether there is a first selected row, and whether another follows it.
// With rows 2 and 5 selected, the second lookup finds 5 and the answer is kSeveralSelected.
int OTKDlgCluster::numSelectedInListbox(const trellik::ScrollList *rows) const {
  if (!rows) return kNoneSelected;
  int first = rows->first_selected();
  if (first < 0) return kNoneSelected;
  return rows->next_selected(first) < 0 ? kOneSelected : kSeveralSelected;
}

void OTKDlgCluster::clearDetailFields(bool several) {
  otkdlgcluster_layClusterPopup1_objects *set = pDlgClusterObjects_;
  set_field(set->layClusterNodeNameField, " ", false);
  set_field(set->layClusterOTKNodeTypeField, " ", false);
  set_field(set->layClusterNodeIPAddressField, " ", false);
  set->layClusterNodeGroupField->set_number(0);
  // Several rows take one number together.
  set->layClusterNodeGroupField->set_active(several);
  set->layClusterApply->set_active(several);
  set->layClusterReset->set_active(several);
  displayStatus(kFooterBlank);
}

int OTKDlgCluster::layClusterListSelect(int row) {
  otkdlgcluster_layClusterPopup1_objects *set = pDlgClusterObjects_;
  if (!set) return kVmrBadArgument;
  int selected = numSelectedInListbox(list());
  // The fields describe a single node, so none or several selected rows blank them. With several,
  // the group field and its buttons stay usable, so that one number can be applied to them all.
  if (row == kNoRow || selected != kOneSelected) {
    clearDetailFields(selected == kSeveralSelected);
    return kVmrOk;
  }
  if (row == kFirstSelectedRow) row = list()->first_selected();
  OTKNode *node = nodeOfRow(row);
  if (!node || !node->pOTKCluster()) return kVmrBadArgument;
  set_field(set->layClusterNodeNameField, node->pOTKCluster()->pElementName()->pString(), true);
  set_field(set->layClusterOTKNodeTypeField, node->pOTKCluster()->pElementTypeName()->pString(), true);
  std::string address = shown_ip_address(node);
  set_field(set->layClusterNodeIPAddressField, address.empty() ? " " : address.c_str(), !address.empty());
  set->layClusterNodeGroupField->set_active(true);
  set->layClusterNodeGroupField->set_number(node->pCNode()->groupID());
  // A node whose group number is not valid still shows its number, but Apply and Reset are
  // disabled and the footer tells why.
  bool valid = node->groupIdValid() != 0;
  set->layClusterApply->set_active(valid);
  set->layClusterReset->set_active(valid);
  displayStatus(valid ? kFooterBlank : kFooterNoGroupField);
  return kVmrOk;
}

int OTKDlgCluster::layClusterListDeselect(int row) {
  if (row == kNoRow || !list()) return kVmrOk;
  // In a one-row list the deselected row still takes the number typed for it.
  if (list()->row_count() <= 1 && stillOnLoadedView())
    writeGroups([&] { return layClusterApplyRow(pDlgClusterObjects_, 0, row); });
  return layClusterListSelect(kFirstSelectedRow);
}

int OTKDlgCluster::emptyClusterListbox() {
  if (!list()) return kVmrBadArgument;
  empty_list(*list());
  return layClusterListSelect(kNoRow);
}

int OTKDlgCluster::hideClusterListBox(otkdlgcluster_layClusterPopup1_objects *set) {
  set->layClusterMainList->hide();
  return kVmrOk;
}

int OTKDlgCluster::showClusterListBox(otkdlgcluster_layClusterPopup1_objects *set) {
  set->layClusterMainList->show();
  return kVmrOk;
}

int OTKDlgCluster::layClusterApply(otkdlgcluster_layClusterPopup1_objects *set) {
  if (!set || !stillOnLoadedView()) return kVmrFailed;
  trellik::ScrollList *rows = set->layClusterMainList;
  int result = writeGroups([&] {
    int applied = kVmrOk;
    for (int row = rows->first_selected(); row != kNoRow; row = rows->next_selected(row))
      applied = std::max(applied, layClusterApplyRow(set, 1, row));
    return applied;
  });
  if (result == kVmrOk) displayStatus(kFooterBlank);
  return result;
}

int OTKDlgCluster::layClusterApplyRow(otkdlgcluster_layClusterPopup1_objects *set, int select, int row) {
  if (row == kNoRow) return kVmrOk;
  OTKNode *node = nodeOfRow(row);
  if (!set || !node) return kVmrOk;
  if (!node->groupIdValid()) {
    displayStatus(vmr_message(kFooterGroupFieldsNotSet));
    return kVmrNothingDone;
  }
  node->pCNode()->groupID(set->layClusterNodeGroupField->number());
  loadListboxRow(node, kRowReplace, select, row);
  return writeGroupOfNode(node);
}

int OTKDlgCluster::writeGroupOfNode(OTKNode *node) {
  ElementWrite outcome = node->writeDBGroupId(main_);
  batch_->count(outcome);
  return outcome == ElementWrite::Refused ? kVmrFailed : kVmrOk;
}

// Each element is read and updated under the lock, so that no other writer's change in between is lost.
template <typename Body>
int OTKDlgCluster::writeGroups(Body body) {
  DatabaseWrite batch(reinterpret_cast<unsigned long>(progressWindow_));
  if (!batch.locked()) return kVmrFailed;
  batch_ = &batch;
  int result = body();
  batch_ = nullptr;
  if (batch.end()) return result;
  showStoredGroups();
  return kVmrFailed;
}

// What part of the batch is stored depends on where it failed, so each row
// is read again rather than put back as it was.
void OTKDlgCluster::showStoredGroups() {
  for (int row = 0; row < list()->row_count(); ++row) {
    OTKNode *node = nodeOfRow(row);
    otkdb_buffer buf;
    if (!node || !otkdb_read(node->pOTKCluster()->pElementName()->pString(), buf)) continue;
    node->initGroupId(buf);
    loadListboxRow(node, kRowReplace, list()->selected(row) ? 1 : 0, row);
  }
}

bool OTKDlgCluster::stillOnLoadedView() {
  OTKConsole *console = main_->pOTKConsole();
  // The console's state is refreshed first; without it the comparison would use the view name from
  // an earlier check.
  console->reinit(main_->pOTKUserName()->pString());
  if (console->pCurrentOTKViewName()->isEqual(loadedView_.c_str())) return true;
  displayStatus(vmr_message(kFooterViewChangedSinceList));
  return false;
}

int OTKDlgCluster::layClusterReset(otkdlgcluster_layClusterPopup1_objects *set) {
  if (!set) return kVmrBadArgument;
  // Shows the node's stored number again, dropping one typed but not applied. With several rows
  // selected the group field goes back to 0.
  layClusterListSelect(set->layClusterMainList->first_selected());
  return kVmrOk;
}

int OTKDlgCluster::layClusterListRefresh() {
  layButtonPress();
  // The old graph goes before the new one is requested, so if loading fails the list is left empty
  // rather than showing old rows.
  deleteOTKDigraph();
  if (loadListbox(filter_, sort_) == kVmrOk) displayStatus(kFooterBlank);
  layButtonDone();
  return kVmrOk;
}

int OTKDlgCluster::layClusterListResetGroup() {
  otkdlgcluster_layClusterPopup1_objects *set = pDlgClusterObjects_;
  if (!set || !stillOnLoadedView()) return kVmrFailed;
  layButtonPress();
  hideClusterListBox(set);
  int result = writeGroups([&] {
    int written = kVmrOk;
    for (int row = list()->row_count() - 1; row >= 0; --row) {
      OTKNode *node = nodeOfRow(row);
      node->pCNode()->groupID(0);
      if (!node->groupIdValid()) continue;
      loadListboxRow(node, kRowReplace, 0, row);
      written = std::max(written, writeGroupOfNode(node));
    }
    return written;
  });
  layClusterListSelect(0);
  showClusterListBox(set);
  if (result == kVmrOk) displayStatus(kFooterBlank);
  layButtonDone();
  return result;
}

int OTKDlgCluster::layClusterListFilter(int filter) {
  filter_ = filter;
  return refillRows();
}

int OTKDlgCluster::layClusterListSortBy(int sort) {
  sort_ = sort;
  return refillRows();
}

int OTKDlgCluster::refillRows() {
  layButtonPress();
  // Without a graph there is nothing to show, and that counts as success. The database is not read
  // again here.
  int result = pOTKDigraph_ ? loadListboxRows(pOTKDigraph_, pDlgClusterObjects_, filter_, sort_) : kVmrOk;
  layButtonDone();
  return result;
}

void OTKDlgCluster::layButtonPress() {
  // Both frames are marked, since the Layout window behind the pop-up must wait as well.
  // layButtonDone has to follow on every path.
  if (progressWindow_) progressWindow_->set_busy(true);
  if (trellik::Frame *frame = layoutFrame()) frame->set_busy(true);
}

void OTKDlgCluster::layButtonDone() {
  if (progressWindow_) progressWindow_->set_busy(false);
  if (trellik::Frame *frame = layoutFrame()) frame->set_busy(false);
}

void OTKDlgCluster::displayStatus(const char *text) {
  if (!progressWindow_) return;
  progressWindow_->set_left_footer(text);
  trellik::flush();
}

// Gives null for an object of another type, and for null.
OTKDlgCluster *OTKDlgClusterCastDown(KWObject *object) { return dynamic_cast<OTKDlgCluster *>(object); }
