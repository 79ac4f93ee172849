// The free callbacks of the overview window: each passes what it gets to
// the window's object.
#include "OTKDlgView.h"
#include "vmr_messages.h"

namespace {

// Plain functions that the toolkit, the timers and the RPC library can call, each handing over to
// the object in pOTKDlgViewGlobal. When no such object exists the call is dropped, so a late
// callback does no harm to a destroyed window.
constexpr int kSelectButton = 1;

// Does not check the global pointer itself, so it may be called only after the caller has done so.
otkdlgview_window1_objects *controls() { return pOTKDlgViewGlobal->pOTKDlgViewTRKObjects(); }

}  // namespace

void eventOTKDBUpdate(unsigned type, char *system, char *group, char *key, unsigned count, timeval time,
                      unsigned flags) {
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->processOTKDBTrap(type, system, group, key, count, time, flags);
}

void checkOTKConsoleSync_cb(const void *) {
  // The client pointer only tells the notifier's timers apart; the object is found through the
  // global.
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->checkOTKConsoleSync(0, 0);
}

void redrawChangedView_cb(const void *) {
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->redrawChangedView();
}

void overviewRepaint_notify_callback(trellik::Canvas &, const std::vector<trellik::Rect> &damage) {
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->overviewRepaint(&damage);
}

void overviewResize_notify_callback(trellik::Canvas &canvas, int width, int height) {
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->overviewResize(canvas.paint_window(), width, height);
}

void overviewRefresh_notify_callback(trellik::Button &) {
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->overviewRefresh(controls());
}

void overviewEvent_notify_callback(trellik::Canvas &, const trellik::Event &event) {
  overviewSelect_notify_callback(event);
}

void overviewSelect_notify_callback(const trellik::Event &event) {
  // A press of button 1 just clears the footer; other events are ignored.
  if (pOTKDlgViewGlobal && event.kind() == trellik::EventKind::button_press && event.button() == kSelectButton)
    pOTKDlgViewGlobal->displayStatus(kFooterEmpty);
}

void overviewAnyEvent_notify_callback(trellik::Frame &, const trellik::Event &event) {
  if (pOTKDlgViewGlobal && event.kind() == trellik::EventKind::client_message)
    pOTKDlgViewGlobal->processClientMessage(event);
}

void overviewAutoUpdate_notify_callback(trellik::Choice &, int value) {
  // Only the lowest bit counts: 1 and 3 switch on, 0 and 2 off.
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->setOverviewAutoUpdate(controls(), static_cast<short>(value & 1));
}

void overviewFullTraps_notify_callback(trellik::Choice &, int value) {
  if (pOTKDlgViewGlobal) pOTKDlgViewGlobal->setOverviewFullTraps(controls(), static_cast<short>(value & 1));
}
