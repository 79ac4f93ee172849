#include "OTKDlgLayout.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <new>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "otkdb.h"
#include "otkdlgabout_popup1_objects.h"
#include "otkdlglayout_popup1_callbacks.h"
#include "otkdlglayout_popup1_objects.h"
#include "trellik/event.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

OTKDlgLayout *pOTKDlgLayoutGlobal = nullptr;

namespace {

constexpr const char *kCreateMessageType = "Testing";
constexpr const char *kCreateMessageData = "VMR_CREATE";
// The About pop-up sits this far above the screen's centre.
constexpr int kAboutAboveCentre = 20;

bool is_style(int style) {
  return style == KW_STYLE_HIERARCHICAL || style == KW_STYLE_CIRCULAR || style == KW_STYLE_SYMMETRIC;
}

// The window is kept as an unsigned long, with 0 for no window; layoutFrame casts it back.
unsigned long handle_of(trellik::Frame *frame) { return reinterpret_cast<unsigned long>(frame); }

void centre_on_screen(Display *display, trellik::Frame &popup) {
  XWindowAttributes root{};
  // XGetWindowAttributes returns zero on failure, and the pop-up then stays where it is. On a 1000
  // by 800 screen a 400 by 200 pop-up moves to x = 500 - 200 = 300 and y = 400 - 100 - 20 = 280.
  if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root)) return;
  popup.move(root.width / 2 - popup.width() / 2, root.height / 2 - popup.height() / 2 - kAboutAboveCentre);
}

}  // namespace

OTKDlgLayout::OTKDlgLayout() { createPopupDialogs(); }

OTKDlgLayout::~OTKDlgLayout() {
  // The dialog owns all three graphs. Any of them may be null here, which delete accepts; the live
  // one is null once the window has been closed.
  deletePopupDialogs();
  delete pOTKDigraph_;
  delete pOTKPrevDBDigraph_;
  delete pOTKPrevLayDigraph_;
  // Another dialog may have put itself in the global since, and its pointer must stay.
  if (pOTKDlgLayoutGlobal == this) pOTKDlgLayoutGlobal = nullptr;
}

void OTKDlgLayout::vCopyConstructor(const KWObject *source) {
  if (const auto *dialog = dynamic_cast<const OTKDlgLayout *>(source)) *this = *dialog;
}

int OTKDlgLayout::init(OTKMain *main, int argc, char **argv) {
  pOTKMain_ = main;
  pOTKDigraph_ = main ? main->newOTKDigraph(kDialogLayout, kStyleFromFile, 1, argc, argv) : nullptr;
  return pOTKDigraph_ ? kVmrOk : kVmrNoResource;
}

int OTKDlgLayout::execTailorDialog(int style, int *, char **) {
  int result = openTailorDialog(style);
  // The frame, not the result, decides whether the loop runs: with an unknown style
  // openTailorDialog reports an error but has already made the window, which is then still served.
  trellik::Frame *frame = layoutFrame();
  if (!frame) return result;
  frame->send_client_message(kCreateMessageType, kCreateMessageData);
  trellik::main_loop(*frame);
  // The frame and its pop-ups are gone with the loop: nothing may still lead to them.
  progressWindow(0);
  Otkdlglayout_popup1 = otkdlglayout_popup1_objects();
  Otkdlgabout_popup1_objects = otkdlgabout_popup1_objects();
  // Deletes the live graph, so another run of this dialog needs init again; openTailorDialog
  // refuses without a graph.
  layPopup1Done();
  return result;
}

int OTKDlgLayout::openTailorDialog(int style) {
  if (!pOTKDigraph_) return kVmrNoResource;
  if (!trellik::has_display()) {
    std::fprintf(stderr, vmr_message(kMsgNoDisplay), "Layout");
    return kVmrNoResource;
  }
  pOTKDlgLayoutGlobal = this;
  otkdlglayout_popup1_objects *objects = &Otkdlglayout_popup1;
  objects->objects_initialize(nullptr);
  createPopupControls(objects->popup1);
  Otkdlgabout_popup1_objects.objects_initialize(objects->popup1);
  display_ = trellik::display();
  centre_on_screen(display_, *Otkdlgabout_popup1_objects.popup1);
  Otkdlgabout_popup1_objects.versionString->set_text(kAboutVersion, trellik::TextStyle::bold);

  const KWText *user = pOTKMain_->pOTKConsole()->pOTKUserName();
  if (user->length() > 0) objects->popup1->set_title(std::string(vmr_label(kLabelVimmar)) + "(" + user->pString() + ")");

  // Must be set before anything reports a status, because displayStatus does nothing while the
  // handle is 0.
  progressWindow(handle_of(objects->popup1));
  pOTKDigraph_->progressWindow(progressWindow());
  pOTKDlgLayoutTRKObjects_ = objects;

  // All three panels are filled, not just the one shown, so that the others already hold the
  // graph's values when the user switches style.
  setLayoutAllViewsPanelField(objects);
  setCircPanelFields(objects, pOTKDigraph_);
  setHierPanelFields(objects, pOTKDigraph_);
  setSymmPanelFields(objects, pOTKDigraph_);
  if (!is_style(style)) {
    for (trellik::Panel *panel : {objects->controls2, objects->controls3, objects->controls4}) panel->hide();
    return kVmrNoResource;
  }
  objects->setting1->set_value(style);
  return showStylePanel(objects, style);
}

// The button callbacks of the three style panels. They differ only in the style they pass on to
// apply, reset, defaults and undo.
int OTKDlgLayout::layCircApply(otkdlglayout_popup1_objects *objects) { return apply(objects, KW_STYLE_CIRCULAR); }
int OTKDlgLayout::layHierApply(otkdlglayout_popup1_objects *objects) { return apply(objects, KW_STYLE_HIERARCHICAL); }
int OTKDlgLayout::laySymmApply(otkdlglayout_popup1_objects *objects) { return apply(objects, KW_STYLE_SYMMETRIC); }
int OTKDlgLayout::layCircReset(otkdlglayout_popup1_objects *objects) { return reset(objects, KW_STYLE_CIRCULAR); }
int OTKDlgLayout::layHierReset(otkdlglayout_popup1_objects *objects) { return reset(objects, KW_STYLE_HIERARCHICAL); }
int OTKDlgLayout::laySymmReset(otkdlglayout_popup1_objects *objects) { return reset(objects, KW_STYLE_SYMMETRIC); }
int OTKDlgLayout::layCircDefaults(otkdlglayout_popup1_objects *objects) { return defaults(objects, KW_STYLE_CIRCULAR); }
int OTKDlgLayout::layHierDefaults(otkdlglayout_popup1_objects *objects) {
  return defaults(objects, KW_STYLE_HIERARCHICAL);
}
int OTKDlgLayout::laySymmDefaults(otkdlglayout_popup1_objects *objects) { return defaults(objects, KW_STYLE_SYMMETRIC); }
int OTKDlgLayout::layCircUndo(otkdlglayout_popup1_objects *objects) { return undo(objects, KW_STYLE_CIRCULAR); }
int OTKDlgLayout::layHierUndo(otkdlglayout_popup1_objects *objects) { return undo(objects, KW_STYLE_HIERARCHICAL); }
int OTKDlgLayout::laySymmUndo(otkdlglayout_popup1_objects *objects) { return undo(objects, KW_STYLE_SYMMETRIC); }

int OTKDlgLayout::apply(otkdlglayout_popup1_objects *objects, int style) {
  layButtonPress(objects);
  int result = layApplyPress(objects);
  if (result == kVmrOk) {
    displayStatus(vmr_message(kFooterSavingSettings));
    // The snapshot must be taken before writePanel changes the live graph; afterwards the old
    // settings would be lost to undo. If it cannot be made, nothing is applied.
    result = setPrevLayDigraph(pOTKDigraph_);
  }
  if (result == kVmrOk) {
    pOTKDigraph_->layoutStyle(style);
    writePanel(objects, style);
    execLayout(pOTKDigraph_, objects);
  }
  layButtonDone(objects);
  return result;
}

int OTKDlgLayout::layApplyPress(otkdlglayout_popup1_objects *objects) {
  OTKTailor *tailor = pOTKDigraph_->pOTKTailor();
  // Bit 0 of the setting is the all-views choice. Since that layout changes more than the current
  // view, the user has to confirm it; any answer but the first button ends the apply before the
  // database is opened.
  tailor->layoutAllViews(objects->setting2->value() & 1);
  if (tailor->layoutAllViews() &&
      show_notice(progressWindow(), kVMRM201W, vmr_message(kNoticeLayoutAllViews), nullptr) != kNoticeFirstButton)
    return kVmrFailed;
  if (otkdb_open()) return kVmrOk;
  std::fputs(vmr_message(kMsgDatabaseOpenFailed), stderr);
  show_notice(0, kVMRM110E, vmr_message(kNoticeDatabaseOpenFailed), pOTKMain_->pOTKConsole());
  return kVmrFailed;
}

int OTKDlgLayout::setPrevLayDigraph(OTKDigraph *graph) {
  auto *copy = new (std::nothrow) OTKDigraph;
  if (!copy) return kVmrNoResource;
  copy->vCopyConstructor(graph);
  // The settings go with the positions that undo would bring back, so the copy takes the style of
  // the kept positions if there are some. The live graph's own style may have been changed by a
  // reset or defaults in the meantime.
  copy->layoutStyle(pOTKPrevDBDigraph_ ? pOTKPrevDBDigraph_->layoutStyle() : graph->layoutStyle());
  // The previous snapshot is given up only now that its replacement exists.
  delete pOTKPrevLayDigraph_;
  pOTKPrevLayDigraph_ = copy;
  return kVmrOk;
}

int OTKDlgLayout::execLayout(OTKDigraph *graph, otkdlglayout_popup1_objects *objects) {
  graph->progressWindow(progressWindow());
  if (checkConsoleFound() != kVmrOk) return kVmrOk;
  if (graph->pOTKTailor()->layoutAllViews() != 1) {
    const std::string view = currentViewName();
    OTKDigraph *positions = nullptr;
    int result = graph->execLayout(kLayoutCurrentView, nullptr, &positions);
    // Positions come once the layout went on to write them back, also when that failed.
    if (positions) {
      keepUndoPositions(positions, view);
      setUndoButtonsActive(objects, true);
    }
    if (result == kVmrOk) displayStatus(" ");
    return result;
  }
  int result = graph->execLayout(kLayoutAllViews, nullptr, nullptr);
  keepUndoPositions(nullptr, "");
  setUndoButtonsActive(objects, false);
  graph->pOTKTailor()->layoutAllViews(0);
  setLayoutAllViewsPanelField(objects);
  if (result == kVmrOk) displayStatus(" ");
  return result;
}

// Takes ownership of the positions and deletes the ones held before. Null drops them, and the view
// name is emptied along with them so that the two stay in step.
void OTKDlgLayout::keepUndoPositions(OTKDigraph *positions, const std::string &view) {
  delete pOTKPrevDBDigraph_;
  pOTKPrevDBDigraph_ = positions;
  undoViewName_ = positions ? view : "";
}

int OTKDlgLayout::undo(otkdlglayout_popup1_objects *objects, int style) {
  // Comes before layButtonPress, which blanks the footer and would wipe out a message that the
  // console is gone.
  if (layDlgUndoPreprocess(objects) != kVmrOk) return kVmrNothingDone;
  if (!pOTKPrevDBDigraph_) return kVmrNothingDone;
  layButtonPress(objects);
  displayStatus(vmr_message(kFooterProcessingUndo));
  // Edits in the panel go into the live graph first, so the copy made by layDlgUndo includes them
  // and a second undo can bring them back.
  writePanel(objects, style);
  pOTKDigraph_->layoutStyle(style);
  int result = layDlgUndo(objects, pOTKDigraph_);
  if (result == kVmrOk) displayStatus(" ");
  layButtonDone(objects);
  return result;
}

// Undo is refused whenever the console no longer shows the view whose
// positions are kept: a view switch seen now, or one seen by an earlier
// check (another button) that this one no longer reports.
int OTKDlgLayout::layDlgUndoPreprocess(otkdlglayout_popup1_objects *objects) {
  // consoleMask refreshes the console, so it has to run before currentViewName is read for the
  // comparison below.
  int mask = consoleMask();
  OTKConsole *console = pOTKMain_->pOTKConsole();
  bool switched = pOTKPrevDBDigraph_ && currentViewName() != undoViewName_;
  // One message is shown even if several bits are set: a changed title comes first, then a missing
  // console, then a restarted one. All of these cases fall through to dropUndo.
  if (mask & kConsoleTitleChanged) {
    show_notice(progressWindow(), kVMRM205I, vmr_message(kNoticeViewChanged), console);
  } else if (mask & kConsoleGone) {
    displayStatus(vmr_message(kFooterNoConsole));
  } else if (mask & kConsoleFoundAgain) {
    show_notice(progressWindow(), kVMRM206I, vmr_message(kNoticeConsoleRestarted), console);
  } else if (switched) {
    show_notice(progressWindow(), kVMRM205I, vmr_message(kNoticeViewChanged), console);
  } else {
    return kVmrOk;
  }
  dropUndo(objects);
  return kVmrNothingDone;
}

// Positions and settings go together, since the one without the other would restore a state that
// did not exist.
void OTKDlgLayout::dropUndo(otkdlglayout_popup1_objects *objects) {
  keepUndoPositions(nullptr, "");
  delete pOTKPrevLayDigraph_;
  pOTKPrevLayDigraph_ = nullptr;
  setUndoButtonsActive(objects, false);
}

int OTKDlgLayout::layDlgUndo(otkdlglayout_popup1_objects *objects, OTKDigraph *graph) {
  auto *settings = new (std::nothrow) OTKDigraph;
  auto *positions = new (std::nothrow) OTKDigraph;
  if (!settings || !positions) {
    delete settings;
    delete positions;
    return kVmrNoResource;
  }
  positions->vCopyConstructor(pOTKPrevLayDigraph_ ? pOTKPrevLayDigraph_ : graph);
  int result = positions->readDB(kReadUnlocked);
  // Positions that could not be written back stay for another try.
  if (pOTKPrevDBDigraph_->writeDB() >= kVmrFailed) {
    std::fprintf(stderr, vmr_message(kMsgUndoWriteFailed), undoViewName_.c_str());
    delete settings;
    delete positions;
    return kVmrFailed;
  }
  keepUndoPositions(positions, undoViewName_);
  settings->vCopyConstructor(graph);
  OTKDigraph *restored = pOTKPrevLayDigraph_;
  pOTKPrevLayDigraph_ = settings;
  if (!restored) return result;
  if (setPanelFieldsFromGraph(objects, restored) != kVmrOk) delete restored;
  return result;
}

int OTKDlgLayout::setPanelFieldsFromGraph(otkdlglayout_popup1_objects *objects, OTKDigraph *graph) {
  int style = graph->layoutStyle();
  if (!is_style(style)) return kVmrBadArgument;
  fillPanel(objects, graph, style);
  objects->setting1->set_value(style);
  showStylePanel(objects, style);
  // The check covers a caller passing the live graph itself, which would otherwise be deleted and
  // then used.
  if (graph != pOTKDigraph_) delete pOTKDigraph_;
  pOTKDigraph_ = graph;
  writePanel(objects, style);
  return kVmrOk;
}

int OTKDlgLayout::reset(otkdlglayout_popup1_objects *objects, int style) {
  layButtonPress(objects);
  // Nothing is written: the panel is refilled from the live graph, so edits not yet applied are
  // dropped, the all-views choice among them.
  layResetPress(objects);
  pOTKDigraph_->layoutStyle(style);
  fillPanel(objects, pOTKDigraph_, style);
  layButtonDone(objects);
  return kVmrOk;
}

int OTKDlgLayout::defaults(otkdlglayout_popup1_objects *objects, int style) {
  layButtonPress(objects);
  layDefaultsPress(objects);
  // A graph made without command-line arguments supplies the default values. Just the part for
  // this style is copied, so settings of the other two styles survive. If no graph can be made,
  // the panel shows the settings unchanged.
  if (OTKDigraph *fresh = pOTKMain_->newOTKDigraph(kDialogLayout, style, 0, 0, nullptr)) {
    if (style == KW_STYLE_HIERARCHICAL) pOTKDigraph_->pHGraph()->vCopyConstructor(fresh->pHGraph());
    if (style == KW_STYLE_CIRCULAR) pOTKDigraph_->pCGraph()->vCopyConstructor(fresh->pCGraph());
    if (style == KW_STYLE_SYMMETRIC) pOTKDigraph_->pSGraph()->vCopyConstructor(fresh->pSGraph());
    delete fresh;
    // This setting lives in the tailor object, not in the hierarchical graph, so the copy above
    // does not cover it.
    if (style == KW_STYLE_HIERARCHICAL) pOTKDigraph_->pOTKTailor()->layoutHierStretchBuses(kBusesShrink);
  }
  pOTKDigraph_->layoutStyle(style);
  fillPanel(objects, pOTKDigraph_, style);
  layButtonDone(objects);
  return kVmrOk;
}

int OTKDlgLayout::fillPanel(otkdlglayout_popup1_objects *objects, OTKDigraph *graph, int style) {
  switch (style) {
    case KW_STYLE_HIERARCHICAL: return setHierPanelFields(objects, graph);
    case KW_STYLE_CIRCULAR: return setCircPanelFields(objects, graph);
    case KW_STYLE_SYMMETRIC: return setSymmPanelFields(objects, graph);
    default: return kVmrBadArgument;
  }
}

int OTKDlgLayout::writePanel(otkdlglayout_popup1_objects *objects, int style) {
  switch (style) {
    case KW_STYLE_HIERARCHICAL: return writeHierDefaults(objects);
    case KW_STYLE_CIRCULAR: return writeCircDefaults(objects);
    case KW_STYLE_SYMMETRIC: return writeSymmDefaults(objects);
    default: return kVmrBadArgument;
  }
}

int OTKDlgLayout::writeLayoutSettingsFile() {
  pOTKDigraph_->writeModelFile(pOTKMain_->pLayoutModelFile()->pString());
  return kVmrOk;
}

void OTKDlgLayout::setUndoButtonsActive(otkdlglayout_popup1_objects *objects, bool active) {
  // The kept state is shared by the three styles, so their Undo buttons change together.
  for (trellik::Button *button : {objects->layCircUndo, objects->layHierUndo, objects->laySymmUndo})
    button->set_active(active);
}

int OTKDlgLayout::checkConsoleFound() {
  // Looks at the one bit alone. A view switch reported to this call goes unmentioned, which is why
  // layDlgUndoPreprocess also compares view names.
  if (!(consoleMask() & kConsoleGone)) return kVmrOk;
  displayStatus(vmr_message(kFooterNoConsole));
  return kVmrFailed;
}

int OTKDlgLayout::consoleMask() { return pOTKMain_->pOTKConsole()->reinit(pOTKMain_->pOTKUserName()->pString()); }

// Gives the name as of the last console refresh; it does not refresh by itself.
std::string OTKDlgLayout::currentViewName() const {
  return pOTKMain_->pOTKConsole()->pCurrentOTKViewName()->pString();
}

trellik::Frame *OTKDlgLayout::layoutFrame() const { return reinterpret_cast<trellik::Frame *>(progressWindow()); }

int OTKDlgLayout::layCircClusterButton(otkdlglayout_popup1_objects *objects) {
  return openPopup(objects, &OTKDlgLayout::openClusterPopup);
}

int OTKDlgLayout::layCircNetmaskButton(otkdlglayout_popup1_objects *objects) {
  return openPopup(objects, &OTKDlgLayout::openMaskPopup);
}

int OTKDlgLayout::openPopup(otkdlglayout_popup1_objects *objects, PopupOpener open) {
  // Checked before the window is marked busy, because layButtonPress would blank the footer that
  // explains the refusal.
  if (checkConsoleFound() != kVmrOk) return kVmrFailed;
  layButtonPress(objects);
  int result = (this->*open)(objects);
  layButtonDone(objects);
  return result;
}

void OTKDlgLayout::layButtonPress(otkdlglayout_popup1_objects *objects) {
  objects->popup1->set_busy(true);
  displayStatus(" ");
}

void OTKDlgLayout::layButtonDone(otkdlglayout_popup1_objects *objects) { objects->popup1->set_busy(false); }

void OTKDlgLayout::layResetPress(otkdlglayout_popup1_objects *objects) { setLayoutAllViewsPanelField(objects); }

void OTKDlgLayout::layDefaultsPress(otkdlglayout_popup1_objects *objects) {
  pOTKDigraph_->pOTKTailor()->layoutAllViews(0);
  setLayoutAllViewsPanelField(objects);
}

// The pointer is cleared so that the destructor does not delete the graph a second time. The
// graphs kept for undo are left to the destructor.
void OTKDlgLayout::layPopup1Done() {
  delete pOTKDigraph_;
  pOTKDigraph_ = nullptr;
}

void OTKDlgLayout::displayStatus(const char *text) {
  if (!progressWindow()) return;
  layoutFrame()->set_left_footer(text);
  trellik::update_display();
}

int OTKDlgLayout::processClientMessage(const trellik::Event &) {
  displayStatus(" ");
  return kVmrOk;
}

OTKDlgLayout *OTKDlgLayoutCastDown(KWObject *object) { return dynamic_cast<OTKDlgLayout *>(object); }
