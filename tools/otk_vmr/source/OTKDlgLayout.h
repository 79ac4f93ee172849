// The Layout dialog: one panel of settings per layout style, with Apply,
// Reset, Defaults, Undo and About, working on the console's current view.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "kw/kwobject.h"
#include "kw/kwsetting.h"

class OTKDigraph;
class OTKDlgCluster;
class OTKDlgMask;
class OTKMain;
class otkdlglayout_popup1_objects;
class otkdlgmask_layNetmaskPopup_objects;
namespace trellik {
class Frame;
class Event;
}  // namespace trellik

class OTKDlgLayout : public KWObject {
 public:
  OTKDlgLayout();
  // A copy takes only the object part: graphs, pop-ups and windows stay with their owner.
  OTKDlgLayout(const OTKDlgLayout &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKDlgLayout &operator=(const OTKDlgLayout &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  ~OTKDlgLayout() override;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKDlgLayout &) {}

  int init(OTKMain *main, int argc, char **argv);
  int execTailorDialog(int style, int *argc, char **argv);
  // Builds and fills the windows and shows the style's panel, without running
  // the main loop; 3 when style is not 0, 1 or 2 (no panel is shown then).
  int openTailorDialog(int style);

  // Buttons of the style panels.
  int layCircApply(otkdlglayout_popup1_objects *objects);
  int layHierApply(otkdlglayout_popup1_objects *objects);
  int laySymmApply(otkdlglayout_popup1_objects *objects);
  int layCircReset(otkdlglayout_popup1_objects *objects);
  int layHierReset(otkdlglayout_popup1_objects *objects);
  int laySymmReset(otkdlglayout_popup1_objects *objects);
  int layCircDefaults(otkdlglayout_popup1_objects *objects);
  int layHierDefaults(otkdlglayout_popup1_objects *objects);
  int laySymmDefaults(otkdlglayout_popup1_objects *objects);
  int layCircUndo(otkdlglayout_popup1_objects *objects);
  int layHierUndo(otkdlglayout_popup1_objects *objects);
  int laySymmUndo(otkdlglayout_popup1_objects *objects);

  // Steps of Apply and Undo.
  int layApplyPress(otkdlglayout_popup1_objects *objects);
  int setPrevLayDigraph(OTKDigraph *graph);
  int execLayout(OTKDigraph *graph, otkdlglayout_popup1_objects *objects);
  int layDlgUndoPreprocess(otkdlglayout_popup1_objects *objects);
  int layDlgUndo(otkdlglayout_popup1_objects *objects, OTKDigraph *graph);
  int setPanelFieldsFromGraph(otkdlglayout_popup1_objects *objects, OTKDigraph *graph);

  // Panels and settings.
  int setCircPanelFields(otkdlglayout_popup1_objects *objects, OTKDigraph *graph);
  int setHierPanelFields(otkdlglayout_popup1_objects *objects, OTKDigraph *graph);
  int setSymmPanelFields(otkdlglayout_popup1_objects *objects, OTKDigraph *graph);
  int writeCircDefaults(otkdlglayout_popup1_objects *objects);
  int writeHierDefaults(otkdlglayout_popup1_objects *objects);
  int writeSymmDefaults(otkdlglayout_popup1_objects *objects);
  void setLayoutAllViewsPanelField(otkdlglayout_popup1_objects *objects);
  void setHierStretchBuses(otkdlglayout_popup1_objects *objects, OTKDigraph *graph);

  // Controls that act at once.
  int layHierOrientation(otkdlglayout_popup1_objects *objects, int orientation);
  int layCircSelectGroupID(otkdlglayout_popup1_objects *objects);
  int layCircDeselectGroupID(otkdlglayout_popup1_objects *objects);
  int layCircClusterButton(otkdlglayout_popup1_objects *objects);
  int layCircNetmaskButton(otkdlglayout_popup1_objects *objects);

  void layButtonPress(otkdlglayout_popup1_objects *objects);
  void layButtonDone(otkdlglayout_popup1_objects *objects);
  void layResetPress(otkdlglayout_popup1_objects *objects);
  void layDefaultsPress(otkdlglayout_popup1_objects *objects);
  void layPopup1Done();
  void displayStatus(const char *text);
  int processClientMessage(const trellik::Event &event);

  OTKMain *pOTKMain() const { return pOTKMain_; }
  void pOTKMain(OTKMain *main) { pOTKMain_ = main; }
  OTKDigraph *pOTKDigraph() const { return pOTKDigraph_; }
  void pOTKDigraph(OTKDigraph *graph) { pOTKDigraph_ = graph; }
  OTKDigraph *pOTKPrevDBDigraph() const { return pOTKPrevDBDigraph_; }
  void pOTKPrevDBDigraph(OTKDigraph *graph) { pOTKPrevDBDigraph_ = graph; }
  OTKDigraph *pOTKPrevLayDigraph() const { return pOTKPrevLayDigraph_; }
  void pOTKPrevLayDigraph(OTKDigraph *graph) { pOTKPrevLayDigraph_ = graph; }
  OTKDlgCluster *pOTKDlgCluster() const { return pOTKDlgCluster_; }
  void pOTKDlgCluster(OTKDlgCluster *dialog) { pOTKDlgCluster_ = dialog; }
  OTKDlgMask *pOTKDlgMask() const { return pOTKDlgMask_; }
  void pOTKDlgMask(OTKDlgMask *dialog) { pOTKDlgMask_ = dialog; }
  KW_SETTING(unsigned long, progressWindow, 0)

 public:
  otkdlglayout_popup1_objects *pOTKDlgLayoutTRKObjects() const { return pOTKDlgLayoutTRKObjects_; }
  void pOTKDlgLayoutTRKObjects(otkdlglayout_popup1_objects *objects) { pOTKDlgLayoutTRKObjects_ = objects; }
  otkdlgmask_layNetmaskPopup_objects *pOTKDlgMaskTRKObjects() const { return pOTKDlgMaskTRKObjects_; }
  void pOTKDlgMaskTRKObjects(otkdlgmask_layNetmaskPopup_objects *objects) { pOTKDlgMaskTRKObjects_ = objects; }
  Display *display() const { return display_; }
  void display(Display *display) { display_ = display; }
  // The view whose positions the undo graph holds ("" without one).
  const std::string &undoViewName() const { return undoViewName_; }

 private:
  int apply(otkdlglayout_popup1_objects *objects, int style);
  int reset(otkdlglayout_popup1_objects *objects, int style);
  int defaults(otkdlglayout_popup1_objects *objects, int style);
  int undo(otkdlglayout_popup1_objects *objects, int style);
  int fillPanel(otkdlglayout_popup1_objects *objects, OTKDigraph *graph, int style);
  int writePanel(otkdlglayout_popup1_objects *objects, int style);
  int writeLayoutSettingsFile();
  void setUndoButtonsActive(otkdlglayout_popup1_objects *objects, bool active);
  void dropUndo(otkdlglayout_popup1_objects *objects);
  void keepUndoPositions(OTKDigraph *positions, const std::string &view);
  // 0 when the console is on the desktop; else the footer says it is not.
  int checkConsoleFound();
  trellik::Frame *layoutFrame() const;
  std::string currentViewName() const;
  int consoleMask();

  // The grouping and netmask pop-ups, which come with their own dialogs.
  void createPopupDialogs();
  void deletePopupDialogs();
  void createPopupControls(trellik::Frame *layoutFrame);
  // Each loads its pop-up's list and shows it (result 0) or hides it.
  int openClusterPopup(otkdlglayout_popup1_objects *objects);
  int openMaskPopup(otkdlglayout_popup1_objects *objects);
  using PopupOpener = int (OTKDlgLayout::*)(otkdlglayout_popup1_objects *);
  // Console check, busy frame and the opener.
  int openPopup(otkdlglayout_popup1_objects *objects, PopupOpener open);

  OTKMain *pOTKMain_ = nullptr;
  OTKDigraph *pOTKDigraph_ = nullptr;
  OTKDigraph *pOTKPrevDBDigraph_ = nullptr;
  OTKDigraph *pOTKPrevLayDigraph_ = nullptr;
  OTKDlgCluster *pOTKDlgCluster_ = nullptr;
  OTKDlgMask *pOTKDlgMask_ = nullptr;
  otkdlglayout_popup1_objects *pOTKDlgLayoutTRKObjects_ = nullptr;
  otkdlgmask_layNetmaskPopup_objects *pOTKDlgMaskTRKObjects_ = nullptr;
  Display *display_ = nullptr;
  std::string undoViewName_;
};

OTKDlgLayout *OTKDlgLayoutCastDown(KWObject *object);

// The one Layout dialog while it runs.
extern OTKDlgLayout *pOTKDlgLayoutGlobal;
