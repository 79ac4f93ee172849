// The grouping dialog: lists the nodes of the console's current view with
// their group numbers and addresses, sorted and filtered, and sets the group
// numbers of the selected elements in the management database.
#pragma once

#include <string>

#include "kw/kwdlist.h"
#include "kw/kwsetting.h"
#include "otkdlgcluster_layClusterPopup1_objects.h"
#include "popup_controls.h"

class DatabaseWrite;
class OTKDigraph;
class OTKDlgLayout;
class OTKMain;
class OTKNode;
class otkdlglayout_popup1_objects;

// Filter values: every node, group 0, then group k at k + 1.
constexpr int kClusterFilterAll = 0;
constexpr int kClusterFilterUngrouped = 1;
// Sort orders.
constexpr int kClusterSortByName = 0;
constexpr int kClusterSortByGroup = 1;
constexpr int kClusterSortByIP = 2;
// numSelectedInListbox answers.
constexpr int kNoneSelected = -1;
constexpr int kOneSelected = 1;
constexpr int kSeveralSelected = 2;

class OTKDlgCluster : public KWObject {
 public:
  OTKDlgCluster() = default;
  // Copies only the KWObject part.
  OTKDlgCluster(const OTKDlgCluster &other) : KWObject(other) {}
  OTKDlgCluster &operator=(const OTKDlgCluster &) { return *this; }
  ~OTKDlgCluster() override;
  void vCopyConstructor(const KWObject *) override {}

  int init(OTKMain *main, OTKDlgLayout *layout, otkdlglayout_popup1_objects *layoutObjects,
           otkdlgcluster_layClusterPopup1_objects *clusterObjects);
  int loadListbox(int filter, int sort);
  int loadListboxRows(OTKDigraph *graph, otkdlgcluster_layClusterPopup1_objects *set, int filter, int sort);
  int loadListboxRow(OTKNode *node, int mode, int select, int row);
  int setGroupFilter(otkdlgcluster_layClusterPopup1_objects *set, int highest, int filter);
  int layClusterListSelect(int row);
  int layClusterListDeselect(int row);
  int numSelectedInListbox(const trellik::ScrollList *list) const;
  int emptyClusterListbox();
  int hideClusterListBox(otkdlgcluster_layClusterPopup1_objects *set);
  int showClusterListBox(otkdlgcluster_layClusterPopup1_objects *set);
  int layClusterApply(otkdlgcluster_layClusterPopup1_objects *set);
  int layClusterApplyRow(otkdlgcluster_layClusterPopup1_objects *set, int select, int row);
  int layClusterReset(otkdlgcluster_layClusterPopup1_objects *set);
  int layClusterListRefresh();
  int layClusterListResetGroup();
  // Keep the new filter or sort order and refill the list from the graph as it is.
  int layClusterListFilter(int filter);
  int layClusterListSortBy(int sort);
  int layClusterListFilter() const { return filter_; }
  int layClusterListSortBy() const { return sort_; }
  void layButtonPress();
  void layButtonDone();
  void displayStatus(const char *text);

  // The graph is the dialog's own; the pointer is cleared before it goes.
  OTKDigraph *pOTKDigraph() const { return pOTKDigraph_; }
  void pOTKDigraph(OTKDigraph *graph) { pOTKDigraph_ = graph; }
  void deleteOTKDigraph();
  KW_SETTING(otkdlglayout_popup1_objects *, pDlgLayoutObjects, nullptr)
  KW_SETTING(otkdlgcluster_layClusterPopup1_objects *, pDlgClusterObjects, nullptr)
  KW_SETTING(OTKDlgLayout *, pOTKDlgLayout, nullptr)
  KW_SETTING(trellik::Frame *, progressWindow, nullptr)

 private:
  trellik::ScrollList *list() const;
  OTKNode *nodeOfRow(int row) const;
  // The Layout frame, which owns the pop-up.
  trellik::Frame *layoutFrame() const;
  // Sorts nodes by name, then by the chosen order; false when a list cannot be made.
  static bool sortNodes(KWDList &nodes, int sort);
  void clearDetailFields(bool several);
  // The rows again from the graph as it is, for the filter and sort order kept.
  int refillRows();
  // False, with a footer, when the console has moved to another view since the list was read.
  bool stillOnLoadedView();
  // Stores the node's group number in its element's group field only; under writeGroups.
  int writeGroupOfNode(OTKNode *node);
  // After a failed write: every row shows the group its element holds.
  void showStoredGroups();
  // Runs the writes of body under the database lock and reports a write that was not kept;
  // body's result, or 2 when the lock or the commit failed.
  template <typename Body>
  int writeGroups(Body body);

  OTKDigraph *pOTKDigraph_ = nullptr;
  OTKMain *main_ = nullptr;
  // Kept while the program runs.
  int filter_ = kClusterFilterAll;
  int sort_ = kClusterSortByName;
  // The view whose elements the list shows.
  std::string loadedView_;
  // The writes under way in writeGroups.
  DatabaseWrite *batch_ = nullptr;
};

OTKDlgCluster *OTKDlgClusterCastDown(KWObject *object);
