// The overview window following the console (its poll) and the database
// (its events), Refresh Contents and the two check boxes.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "OTKDigraph.h"
#include "OTKDlgView.h"
#include "OTKMain.h"
#include "tavix.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

// Keeps the picture in step with its two sources. The poll compares the console's state and, by
// the mask it gets, moves the rectangles, lays the canvas out again or reads another view.
// Database events change single elements of the graph and leave the drawing to a short one-shot
// timer, so that many changes cost one redraw. Where single changes cannot be followed,
// readViewAgain empties the graph and reads everything. Work that empties the graph first cancels
// the waiting redraw.
constexpr std::chrono::microseconds kConsolePoll(750000);
// The database's changes are drawn at most about 12 times a second.
constexpr std::chrono::microseconds kChangedViewRedrawDelay(80000);
// What the overview registers for with the RPC library.
constexpr unsigned long kEventProcedure = 23;
constexpr timeval kRendezvousTimeout{30, 0};
constexpr std::size_t kHostNameSize = 256;

std::string host_name() {
  char name[kHostNameSize] = {};
  // The buffer starts zeroed and its last byte is never offered, so even a cut-off name is
  // terminated. A failure gives an empty name.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool starts_with(const char *text, const char *prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

std::string element_name(const Tavix_data *data) {
  // The length decides where the name ends; no terminating zero is relied on.
  return std::string(static_cast<const char *>(data->value), data->length);
}

}  // namespace

int OTKDlgView::startOTKConsoleSync() {
  if (!console() || console()->pOTKConsoleViewDList()->isEmpty()) return kVmrNothingDone;
  // The notifier does not get this structure: its presence marks the poll as running, for
  // consolePollRunning and processOTKConsoleGone.
  pTimer_.reset(new (std::nothrow) itimerval{{0, kConsolePoll.count()}, {0, kConsolePoll.count()}});
  if (!pTimer_) return kVmrNoResource;
  trellik::set_timer(this, kConsolePoll, kConsolePoll, checkOTKConsoleSync_cb);
  return kVmrOk;
}

void OTKDlgView::stopOTKConsoleSync() {
  pTimer_.reset();
  trellik::cancel_timer(this);
}

int OTKDlgView::checkOTKConsoleSync(unsigned long client, int which) {
  OTKConsole *known = console();
  if (!known) return 0;
  int mask = known->checkOTKConsoleProps();
  if (mask & kConsoleGone) {
    // A lost console is looked for once more before it is given up. The new mask replaces the old
    // one, so the steps below act on what reinit found.
    mask = known->reinit(pOTKMain_->pOTKUserName()->pString());
    if (mask & kConsoleGone) {
      processOTKConsoleGone();
      overviewRepaint(nullptr);
    }
  }
  if (mask & (kConsolePanesChanged | kConsoleFoundAgain)) {
    // After "found again" reinit has just run, so the fields are set from the frame only when the
    // panes of a known console changed.
    if (!(mask & kConsoleFoundAgain)) {
      const OTKXWindow *frame_window = known->pOTKFrameWindow();
      known->setOTKConsoleFieldsFromOTKFrame(frame_window->display(), frame_window->xid(), frame_window->xidParent());
    }
    pOTKDigraph_->updateBoundsFromOTKConsole(known);
    moveViewports();
  } else if (!(mask & kConsoleGone)) {
    int nested = 0;
    if (mask & kConsoleTitleChanged) {
      processViewChange();
      // Reading a view takes time in which the console may change again, so it is checked once
      // more. If that nested check saw the paint window resized, it has already laid out and
      // drawn, and both tests below skip it. If only the outer mask has the resize, the drawing is
      // left to the second test, so it happens once.
      nested = checkOTKConsoleSync(client, which);
      if (!(mask & kConsolePaintResized) && !(nested & kConsolePaintResized))
        overviewResize(0, canvasWidth_, canvasHeight_);
      // Ends the busy state that processViewChange switched on and left on.
      setBusy(false);
    }
    if ((mask & kConsolePaintResized) && !(nested & kConsolePaintResized)) {
      pOTKDigraph_->updateBoundsFromOTKConsole(known);
      overviewResize(0, canvasWidth_, canvasHeight_);
    } else if (mask & (kConsolePaintMoved | kConsoleCanvasResized)) {
      moveViewports();
    }
  }
  trellik::flush();
  return mask;
}

// Changes waiting to be drawn are given up wherever the graph is emptied:
// what follows draws the graph anew.
int OTKDlgView::processViewChange() {
  cancelChangedViewRedraw();
  displayStatus(kFooterEmpty);
  XClearWindow(display_, xidPaint_);
  trellik::flush();
  setBusy(true);
  pOTKDigraph_->emptyTopology();
  int result = initDigraph();
  setWindowTitle(progressWindow_);
  // Another view may raise the "not positioned" notice again. The caller still has to draw.
  layoutBoxShown_ = 0;
  return result;
}

void OTKDlgView::processOTKConsoleGone() {
  cancelChangedViewRedraw();
  displayStatus(vmr_label(kFooterConsoleNotFound));
  if (frame()) frame()->set_title(vmr_label(kTitleNoConsole));
  pOTKDigraph_->emptyTopology();
  // With the poll stopped the console is no longer looked for by itself; Refresh or switching
  // automatic update on starts it again.
  if (pTimer_) stopOTKConsoleSync();
  trellik::flush();
}

int OTKDlgView::startOTKDBSync() {
  // A number other than 0 means that both the callback and the rendezvous are registered, so a
  // repeated call does nothing.
  if (rendezOTKDB_ != 0) return kVmrOk;
  std::string host = host_name();
  unsigned long program = TAVIX_ANY, version = TAVIX_ANY;
  unsigned long number =
      tavix_register_callback(eventOTKDBUpdate, &program, &version, TAVIX_SERVICE_EVENTS, kEventProcedure);
  if (number == 0) {
    std::fprintf(stderr, vmr_message(kMsgNoDatabaseCallback), tavix_sperror());
    std::fputs(vmr_message(kMsgRestartConsole), stderr);
    show_notice(progressWindow_, kVMRM105E, vmr_message(kNoticeNoDatabaseTraps), nullptr);
    return kVmrNoResource;
  }
  if (tavix_register_rendez(host.c_str(), host.c_str(), number, TAVIX_SERVICE_EVENTS, TAVIX_DB_EVENT_PROGRAM,
                            TAVIX_DB_EVENT_VERSION, &kRendezvousTimeout)) {
    rendezOTKDB_ = number;
    return kVmrOk;
  }
  std::fprintf(stderr, vmr_message(kMsgNoRendezvous), tavix_sperror());
  // Takes back the first of the two registrations, so that none is left half done. The error text
  // is printed before this, while it still belongs to the rendezvous.
  tavix_unregister_callback(number, TAVIX_SERVICE_EVENTS);
  rendezOTKDB_ = 0;
  show_notice(progressWindow_, kVMRM105E, vmr_message(kNoticeNoDatabaseTraps), nullptr);
  return kVmrNoResource;
}

// Nothing is asked of the library when nothing was registered.
void OTKDlgView::stopOTKDBSync() {
  if (rendezOTKDB_ == 0) return;
  std::string host = host_name();
  // Undone in the reverse order of startOTKDBSync.
  tavix_unregister_rendez(host.c_str(), host.c_str(), rendezOTKDB_, TAVIX_SERVICE_EVENTS, TAVIX_DB_EVENT_PROGRAM,
                          TAVIX_DB_EVENT_VERSION, &kRendezvousTimeout);
  tavix_unregister_callback(rendezOTKDB_, TAVIX_SERVICE_EVENTS);
  rendezOTKDB_ = 0;
}

void OTKDlgView::processOTKDBTrap(unsigned type, char *, char *, char *, unsigned, timeval, unsigned flags) {
  if (type != TAVIX_MSG_DB_CHANGE) return;
  // Past this point a change not read leaves the graph unsure of who names whom.
  if (pOTKDigraph_->pOTKTailor()->overviewAutoUpdate() != 1) {
    // The event is dropped, but the graph is told, because its record of names may now be out of
    // date.
    pOTKDigraph_->loseTrackOfNaming();
    return;
  }
  Tavix_msginfo info;
  if (!tavix_fetch_msginfo(&info)) {
    pOTKDigraph_->loseTrackOfNaming();
    if (tavix_debug > 0) std::printf(vmr_message(kMsgNoMessageInfo), tavix_sperror());
    return;
  }
  // The events could not follow the commits: the picture is read again.
  if (flags & TAVIX_FLAG_MISSED) {
    // Reads the whole view, so the rows of this event need no handling of their own.
    readViewAgain(Reread::missed_events);
    return;
  }
  if (flags & TAVIX_FLAG_NO_DATA) {
    pOTKDigraph_->loseTrackOfNaming();
    return;
  }
  bool changed = false;
  Tavix_data data;
  // Ends at the end marker or when no more data can be fetched. End-of-row markers and values that
  // are not strings are passed over.
  while (tavix_fetch_data(&data) && std::strcmp(data.name, TAVIX_END_OF_ARGS) != 0) {
    if (std::strcmp(data.name, TAVIX_END_OF_ROW) == 0 || data.type != TAVIX_TYPE_STRING) continue;
    // The operator |= runs the handler even when changed is already true; a short-circuit "or"
    // would skip the later rows.
    if (starts_with(data.name, "changed")) changed |= procesOTKDBChanged(&data);
    else if (starts_with(data.name, "deleted")) changed |= procesOTKDBDeleted(&data);
    else if (starts_with(data.name, "created")) changed |= procesOTKDBCreated(&data);
  }
  if (changed) scheduleChangedViewRedraw();
}

// Changes that arrive together, or faster than the canvas can be drawn,
// are drawn once: the first change not yet drawn sets the time of the redraw.
void OTKDlgView::scheduleChangedViewRedraw() {
  viewChanged_ = true;
  // A running timer is not restarted, so a steady stream cannot put the redraw off: changes at 0,
  // 30 and 60 ms are all drawn at about 80 ms. The address of viewChanged_ is the timer's key and
  // keeps it apart from the poll, whose key is the object.
  if (!trellik::timer_set(&viewChanged_))
    trellik::set_timer(&viewChanged_, kChangedViewRedrawDelay, std::chrono::microseconds(0), redrawChangedView_cb);
}

void OTKDlgView::redrawChangedView() {
  if (!viewChanged_) return;
  viewChanged_ = false;
  console()->checkOTKConsoleProps();
  drawSetup();
  overviewResize(0, canvasWidth_, canvasHeight_);
  // The repaint's own footer about elements without a position stays.
  if (!unpositionedShown_) displayStatus(kFooterEmpty);
}

void OTKDlgView::cancelChangedViewRedraw() {
  viewChanged_ = false;
  trellik::cancel_timer(&viewChanged_);
}

bool OTKDlgView::procesOTKDBChanged(Tavix_data *data) {
  std::string name = element_name(data);
  KWObject *known = pOTKDigraph_->locateNodeFromOTKName(name.c_str());
  bool known_as_node = known != nullptr;
  if (!known) known = pOTKDigraph_->locateEdgeFromOTKName(name.c_str());
  // An unknown element may have just come into the view, but finding out means reading its record.
  // That is done only with full traps on; otherwise the graph is told that its names are no longer
  // certain.
  if (!known && pOTKDigraph_->pOTKTailor()->overviewFullTraps() == 0) {
    pOTKDigraph_->loseTrackOfNaming();
    return false;
  }
  otkdb_buffer buf;
  std::unique_ptr<OTKCluster> record(new (std::nothrow) OTKCluster);
  if (!record || record->initCluster(name.c_str(), buf) != kVmrOk) {
    pOTKDigraph_->loseTrackOfNaming();
    return false;
  }
  const int category = record->layElementCategory();
  if (category != kLayNode && category != kLayEdge) return false;
  int reason = checkTrapReason(name.c_str(), buf, known);
  if (reason == kTrapRemove) return procesOTKDBDeleted(data);
  // An element that turned from a node into an edge, or back, is taken out
  // and added anew.
  bool removed = false;
  if (reason == kTrapRefresh && known && known_as_node != (category == kLayNode)) {
    removed = procesOTKDBDeleted(data);
    reason = kTrapAdd;
  }
  // Counts as a change when the old element was taken out, even if the new one could not be added.
  if (reason == kTrapAdd) return addToGraph(record, buf) || removed;
  // A refresh that fails has taken the element's old connections already.
  if (pOTKDigraph_->refreshElement(record.get(), buf) == kVmrOk) record.release();
  return true;
}

int OTKDlgView::checkTrapReason(const char *name, otkdb_buffer buf, KWObject *known) {
  const bool in_view = pOTKDigraph_->inCurrentView(buf);
  // Called for elements outside the view too, before the early return, so that the graph's
  // tracking learns of them as well.
  pOTKDigraph_->followElement(name, buf, in_view);
  if (!in_view) return kTrapRemove;
  if (known || pOTKDigraph_->locateNodeFromOTKName(name) || pOTKDigraph_->locateEdgeFromOTKName(name))
    return kTrapRefresh;
  return kTrapAdd;
}

bool OTKDlgView::procesOTKDBDeleted(Tavix_data *data) {
  std::string name = element_name(data);
  pOTKDigraph_->forgetElement(name.c_str());
  // The edge is tried only when no node was deleted under this name.
  return pOTKDigraph_->deleteNodeFromOTKName(name.c_str()) == kVmrOk ||
         pOTKDigraph_->deleteEdgeFromOTKName(name.c_str()) == kVmrOk;
}

// Only an element of the shown view that the graph does not hold yet is
// added: a repeated or foreign "created" would add it twice.
bool OTKDlgView::procesOTKDBCreated(Tavix_data *data) {
  std::string name = element_name(data);
  otkdb_buffer buf;
  std::unique_ptr<OTKCluster> record(new (std::nothrow) OTKCluster);
  if (!record || record->initCluster(name.c_str(), buf) != kVmrOk) {
    pOTKDigraph_->loseTrackOfNaming();
    return false;
  }
  if (checkTrapReason(name.c_str(), buf, nullptr) != kTrapAdd) return false;
  return addToGraph(record, buf);
}

// A node holds its record even when the add reports that not every element
// of the view could be read for its links: the record is discarded only
// when nothing in the graph holds it.
bool OTKDlgView::addToGraph(std::unique_ptr<OTKCluster> &record, otkdb_buffer buf) {
  const std::string name = record->pElementName()->pString();
  pOTKDigraph_->addElement(record.get(), buf);
  const OTKNode *node = pOTKDigraph_->locateNodeFromOTKName(name.c_str());
  const OTKEdge *edge = pOTKDigraph_->locateEdgeFromOTKName(name.c_str());
  // Compares addresses, not names: the graph may hold this name with another record, and then this
  // one must still be deleted.
  const bool held = (node && node->pOTKCluster() == record.get()) || (edge && edge->pOTKCluster() == record.get());
  if (held) record.release();
  return held;
}

int OTKDlgView::overviewRefresh(otkdlgview_window1_objects *) { return readViewAgain(Reread::user); }

int OTKDlgView::readViewAgain(Reread why) {
  const char *shown = console() ? console()->pCurrentOTKViewName()->pString() : "";
  // Copied, because the console is read again before the comparison below.
  const std::string view_before = shown ? shown : "";
  setBusy(true);
  // Tested before anything is emptied, so a database that cannot be opened leaves the old picture
  // in place.
  if (!otkdb_open()) {
    std::fputs(vmr_message(kMsgRefreshOpenFailed), stderr);
    setWindowTitle(progressWindow_);
    setBusy(false);
    return kVmrFailed;
  }
  cancelChangedViewRedraw();
  pOTKDigraph_->emptyTopology();
  int mask = console()->reinit(pOTKMain_->pOTKUserName()->pString());
  if (mask & kConsoleGone) {
    processOTKConsoleGone();
    overviewRepaint(nullptr);
    setWindowTitle(progressWindow_);
    setBusy(false);
    return kVmrOk;
  }
  if (mask & kConsoleFoundAgain) {
    startOTKConsoleSync();
    setWindowTitle(progressWindow_);
  }
  displayStatus(kFooterEmpty);
  int result = initDigraph();
  const char *now = console()->pCurrentOTKViewName()->pString();
  // After missed events an unchanged view keeps the flag, so the user does not get the same notice
  // again; Refresh always clears it.
  if (why == Reread::user || view_before != (now ? now : "")) layoutBoxShown_ = 0;
  overviewResize(0, canvasWidth_, canvasHeight_);
  setWindowTitle(progressWindow_);
  setBusy(false);
  return result;
}

void OTKDlgView::setOverviewAutoUpdate(otkdlgview_window1_objects *controls, short on) {
  if (on) {
    // Has to come before the refresh, whose drawing leaves the rectangles out while the setting is
    // 0. The refresh then catches up on what was passed over meanwhile.
    pOTKDigraph_->pOTKTailor()->overviewAutoUpdate(1);
    controls->overviewFullTraps->set_active(true);
    overviewRefresh(controls);
    startOTKDBSync();
    startOTKConsoleSync();
    setWindowTitle(progressWindow_);
    return;
  }
  controls->overviewFullTraps->set_active(false);
  // Drawing the rectangles once more erases them. This must come before the setting becomes 0,
  // after which drawOTKViewports does nothing.
  drawOTKViewports();
  pOTKDigraph_->pOTKTailor()->overviewAutoUpdate(0);
  // Only the poll stops. The database registration stays, and processOTKDBTrap drops its events
  // from now on.
  stopOTKConsoleSync();
}

void OTKDlgView::setOverviewFullTraps(otkdlgview_window1_objects *, short on) {
  pOTKDigraph_->pOTKTailor()->overviewFullTraps(on ? 1 : 0);
  std::unique_ptr<OTKDigraph> settings(new (std::nothrow) OTKDigraph);
  if (!settings) return;
  // The settings are written from an emptied copy, so the file gets no elements and the shown
  // graph is kept. If the copy cannot be allocated, the choice still holds for this run but is not
  // written.
  settings->vCopyConstructor(pOTKDigraph_.get());
  settings->emptyTopology();
  settings->writeModelFile(pOTKMain_->pOverviewModelFile()->pString());
}
