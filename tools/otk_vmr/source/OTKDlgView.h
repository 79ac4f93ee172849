// The overview window: the whole of the console's current view drawn to
// fit, a rectangle for each console pane, kept in step with the console's
// windows (a 0.75-second poll) and with the database (events).
#pragma once

#include <X11/Xlib.h>
#include <sys/time.h>

#include <memory>
#include <string>
#include <vector>

#include "kw/kwdlist.h"
#include "kw/kwtransform.h"
#include "otkdb.h"
#include "otkdlgview_window1_objects.h"
#include "trellik/event.h"

class OTKCluster;
class OTKConsole;
class OTKDigraph;
class OTKMain;
struct Tavix_data;

// checkTrapReason results.
constexpr int kTrapRemove = 1;
// The three results are separate bits: 1, 2 and 4.
constexpr int kTrapAdd = 2;
constexpr int kTrapRefresh = 4;

// displayClass values.
constexpr int kDisplayColour = 1;
constexpr int kDisplayMonochrome = 2;

class OTKDlgView : public KWObject {
 public:
  OTKDlgView();
  // The window's resources (graph, graphics contexts, timer) stay with the
  // object that made them: a copy takes the plain fields only.
  OTKDlgView(const OTKDlgView &) = delete;
  OTKDlgView &operator=(const OTKDlgView &) = delete;
  // Defined in the source file, where OTKDigraph is a complete type; the unique_ptr to it could
  // not be destroyed with only the forward declaration above.
  ~OTKDlgView() override;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKDlgView &other);

  // argc and argv are accepted but not used.
  int init(OTKMain *main, int argc, char **argv);
  int execOverviewDialog(int *argc, char **argv);
  // The steps of execOverviewDialog before and after its main loop.
  int openOverviewWindow();
  // Call it once after a successful openOverviewWindow, while the display is still open, since it
  // frees X resources.
  void closeOverviewWindow();

  // damage may be null, as it is when overviewResize calls this.
  int overviewRepaint(const std::vector<trellik::Rect> *damage);
  // The canvas handle is not used: drawing goes to the paint window stored when the window was
  // opened.
  int overviewResize(unsigned long canvas, int width, int height);
  int overviewRefresh(otkdlgview_window1_objects *controls);
  int processClientMessage(const trellik::Event &event);

  int checkOTKConsoleSync(unsigned long client, int which);
  int startOTKConsoleSync();
  void stopOTKConsoleSync();

  int startOTKDBSync();
  void stopOTKDBSync();
  void processOTKDBTrap(unsigned type, char *system, char *group, char *key, unsigned count, timeval time,
                        unsigned flags);
  // Each true when the graph changed.
  bool procesOTKDBChanged(Tavix_data *data);
  bool procesOTKDBCreated(Tavix_data *data);
  bool procesOTKDBDeleted(Tavix_data *data);
  int checkTrapReason(const char *name, otkdb_buffer buf, KWObject *known);
  // Draws what the database changed in the view since the last such redraw.
  void redrawChangedView();

  int initDigraph();
  int processViewChange();
  void processOTKConsoleGone();
  void setWindowTitle(unsigned long frame);
  void setOverviewAutoUpdate(otkdlgview_window1_objects *controls, short on);
  void setOverviewFullTraps(otkdlgview_window1_objects *controls, short on);
  void calcOverviewTransform(int width, int height);
  // transform must already be finalized for the current canvas size, because the rectangles are
  // stored in device as well as world coordinates.
  void calcOTKViewports(OTKConsole *console, KWTransform *transform);
  void drawOTKViewports();
  void drawSetup();
  void displayStatus(const char *text);
  void setDisplayClass();
  // Deletes the list's objects too, so pointers taken from the list are invalid afterwards.
  static void deleteDList(KWDList *list);

  KWTransform *pOverviewTransform() { return &overviewTransform_; }
  OTKDigraph *pOTKDigraph() const { return pOTKDigraph_.get(); }
  OTKMain *pOTKMain() const { return pOTKMain_; }
  otkdlgview_window1_objects *pOTKDlgViewTRKObjects() const { return pOTKDlgViewTRKObjects_; }
  KWDList *pViewportDeviceDList() { return &viewportDeviceDList_; }
  unsigned long rendezOTKDB() const { return rendezOTKDB_; }
  int layoutBoxShown() const { return layoutBoxShown_; }
  int canvasWidth() const { return canvasWidth_; }
  int canvasHeight() const { return canvasHeight_; }
  bool consolePollRunning() const { return pTimer_ != nullptr; }
  short transformSet() const { return transformSet_; }
  short initComplete() const { return initComplete_; }
  short initStarted() const { return initStarted_; }
  int displayClass() const { return displayClass_; }
  // Whole-canvas redraws so far, and whether changes wait to be drawn.
  unsigned long redraws() const { return redraws_; }
  bool changedViewRedrawPending() const { return viewChanged_; }

 private:
  OTKConsole *console() const;
  bool consoleFrameKnown() const;
  trellik::Frame *frame() const;
  void setBusy(bool busy);
  // Erases the rectangles (exclusive-or), recomputes them and draws them again.
  void moveViewports();
  void createGraphicsContexts();
  void freeGraphicsContexts();
  void startDeferredInit();
  bool addToGraph(std::unique_ptr<OTKCluster> &record, otkdb_buffer buf);
  void scheduleChangedViewRedraw();
  void cancelChangedViewRedraw();
  // Reads the console's view again; the "not positioned" notice may come
  // again only when the user asked for it or the view is another one.
  enum class Reread { user, missed_events };
  int readViewAgain(Reread why);

  KWTransform overviewTransform_;
  std::unique_ptr<OTKDigraph> pOTKDigraph_;
  OTKMain *pOTKMain_ = nullptr;
  unsigned long rendezOTKDB_ = 0;
  int layoutBoxShown_ = 0;
  // The last repaint left out elements without a position (and said so in the footer).
  bool unpositionedShown_ = false;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  int xscreen_ = 0;
  unsigned long xidPaint_ = 0;
  Display *display_ = nullptr;
  GC gcViewport_ = nullptr;
  GC gcThinLine_ = nullptr;
  GC gcThickLine_ = nullptr;
  GC gcFill_ = nullptr;
  Pixmap stipple_ = 0;
  otkdlgview_window1_objects *pOTKDlgViewTRKObjects_ = nullptr;
  KWDList viewportDeviceDList_;
  unsigned long progressWindow_ = 0;
  std::unique_ptr<itimerval> pTimer_;
  short transformSet_ = 0;
  short initComplete_ = 0;
  short initStarted_ = 0;
  int displayClass_ = kDisplayColour;
  bool viewChanged_ = false;
  unsigned long redraws_ = 0;
};

OTKDlgView *OTKDlgViewCastDown(KWObject *object);

// The overview window of this process, for the free callbacks.
extern OTKDlgView *pOTKDlgViewGlobal;

// Callbacks of the RPC library, the notifier and the controls.
void eventOTKDBUpdate(unsigned type, char *system, char *group, char *key, unsigned count, timeval time,
                      unsigned flags);
void checkOTKConsoleSync_cb(const void *client);
void redrawChangedView_cb(const void *client);
void overviewRepaint_notify_callback(trellik::Canvas &canvas, const std::vector<trellik::Rect> &damage);
void overviewResize_notify_callback(trellik::Canvas &canvas, int width, int height);
void overviewRefresh_notify_callback(trellik::Button &button);
void overviewEvent_notify_callback(trellik::Canvas &canvas, const trellik::Event &event);
void overviewSelect_notify_callback(const trellik::Event &event);
void overviewAnyEvent_notify_callback(trellik::Frame &frame, const trellik::Event &event);
void overviewAutoUpdate_notify_callback(trellik::Choice &choice, int value);
void overviewFullTraps_notify_callback(trellik::Choice &choice, int value);
