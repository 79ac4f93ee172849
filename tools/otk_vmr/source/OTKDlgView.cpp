// The overview window: building and running it, the deferred start, the
// transform, the pane rectangles and the drawing.
#include "OTKDlgView.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKRect.h"
#include "tavix.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

// Opens the overview frame, puts off the slow work until the frame is on the screen, and then
// draws the graph with the pane rectangles on top. The first repaint sends a client message;
// processClientMessage answers it by registering for database events and reading the graph. After
// that overviewResize is the way to a full picture: it computes the transform, then the pane
// rectangles, then repaints. These steps share overviewTransform_ and viewportDeviceDList_, while
// initStarted_ and initComplete_ tell a repaint how far the start has come. init must run first,
// because opening is refused without a graph.
OTKDlgView *pOTKDlgViewGlobal = nullptr;

namespace {

// The control set of the one overview window a process has.
otkdlgview_window1_objects &window_controls() {
  static otkdlgview_window1_objects controls;
  return controls;
}

// The client message the frame sends itself once it is on the screen.
constexpr const char *kStartMessageType = "Testing";
// Neither string is looked at when the message comes back: processClientMessage goes by
// initStarted_ and initComplete_ alone.
constexpr const char *kStartMessageText = "VMR_CREATE";
// A margin on every side of the drawing, and the narrowest the frame gets.
constexpr int kDrawingMargin = 10;
constexpr int kNarrowestFrame = 305;
constexpr int kConsoleWidthShare = 3;
// The fill's 2 by 2 checkerboard.
constexpr char kStippleBits[] = {0x55, static_cast<char>(0xAA)};
constexpr unsigned kStippleSide = 2;
constexpr int kMonochromeDepth = 1;

}  // namespace

OTKDlgView::OTKDlgView() {
  // The object built last takes the global pointer. The destructor clears it only if it still
  // points to itself, so destroying an older object does not cut the callbacks off from a newer
  // one.
  pOTKDlgViewGlobal = this;
  pOTKDlgViewTRKObjects_ = &window_controls();
}

OTKDlgView::~OTKDlgView() {
  deleteDList(&viewportDeviceDList_);
  if (pOTKDlgViewGlobal == this) pOTKDlgViewGlobal = nullptr;
}

void OTKDlgView::vCopyConstructor(const KWObject *source) {
  if (const auto *view = dynamic_cast<const OTKDlgView *>(source)) memberwiseConstructorShared(*view);
}

void OTKDlgView::memberwiseConstructorShared(const OTKDlgView &other) {
  // transformSet_, the display and the graph are not taken over, so a copy has nothing to draw
  // with until it has been set up itself.
  overviewTransform_ = other.overviewTransform_;
  pOTKMain_ = other.pOTKMain_;
  layoutBoxShown_ = other.layoutBoxShown_;
  canvasWidth_ = other.canvasWidth_;
  canvasHeight_ = other.canvasHeight_;
  xscreen_ = other.xscreen_;
  displayClass_ = other.displayClass_;
}

int OTKDlgView::init(OTKMain *main, int, char **) {
  pOTKMain_ = main;
  pOTKDigraph_.reset(main->newOTKDigraph(kDialogOverview, KW_STYLE_HIERARCHICAL, 1, 0, nullptr));
  return pOTKDigraph_ ? kVmrOk : kVmrNoResource;
}

OTKConsole *OTKDlgView::console() const { return pOTKMain_ ? pOTKMain_->pOTKConsole() : nullptr; }

bool OTKDlgView::consoleFrameKnown() const { return console() && console()->pOTKFrameWindow(); }

// The handle is the frame's address kept as a number. It is 0 until openOverviewWindow stores it,
// and until then setBusy and displayStatus do nothing.
trellik::Frame *OTKDlgView::frame() const { return reinterpret_cast<trellik::Frame *>(progressWindow_); }

void OTKDlgView::setBusy(bool busy) {
  if (frame()) frame()->set_busy(busy);
}

void OTKDlgView::displayStatus(const char *text) {
  if (!frame()) return;
  frame()->set_left_footer(text);
  trellik::flush();
}

void OTKDlgView::setDisplayClass() {
  displayClass_ = DefaultDepth(display_, xscreen_) == kMonochromeDepth ? kDisplayMonochrome : kDisplayColour;
}

void OTKDlgView::deleteDList(KWDList *list) { list->deleteAllFromDList(); }

int OTKDlgView::execOverviewDialog(int *, char **) {
  int opened = openOverviewWindow();
  // A failed open returns before it creates anything, so there is nothing to close.
  if (opened != kVmrOk) return opened;
  trellik::main_loop(*pOTKDlgViewTRKObjects_->window1);
  closeOverviewWindow();
  return kVmrOk;
}

int OTKDlgView::openOverviewWindow() {
  if (!trellik::has_display() || !pOTKDigraph_) return kVmrNoResource;
  otkdlgview_window1_objects &controls = *pOTKDlgViewTRKObjects_;
  controls.objects_initialize(nullptr);
  // The paint window and its graphics contexts exist once the frame is realized.
  XtRealizeWidget(controls.window1->widget());
  display_ = trellik::display();
  xscreen_ = DefaultScreen(display_);
  xidPaint_ = controls.overviewcanvas->paint_window();
  progressWindow_ = reinterpret_cast<unsigned long>(controls.window1);
  canvasWidth_ = controls.overviewcanvas->width();
  canvasHeight_ = controls.overviewcanvas->height();
  setDisplayClass();
  // Until the deferred start has run, every request is seen through at once.
  trellik::set_synchronous(true);
  createGraphicsContexts();
  startOTKConsoleSync();
  if (consoleFrameKnown()) {
    const OTKXWindow *console_frame = console()->pOTKFrameWindow();
    int width = std::max(console_frame->width() / kConsoleWidthShare, controls.overviewcontrols->width());
    width = std::max(width, kNarrowestFrame);
    // A console of 1200 by 900 with controls 200 wide and 40 high gives width 400, height 400 *
    // 900 / 1200 = 300 and a frame of 400 by 340. A console 600 wide would give 200, which is
    // raised to 305. A console width of 0 gives height 0 instead of a division by zero.
    int height = console_frame->width() > 0 ? width * console_frame->height() / console_frame->width() : 0;
    controls.window1->set_size(width, height + controls.overviewcontrols->height());
    setWindowTitle(progressWindow_);
  }
  controls.overviewFullTraps->set_value(pOTKDigraph_->pOTKTailor()->overviewFullTraps() ? 1 : 0);
  controls.window1->show();
  return kVmrOk;
}

void OTKDlgView::closeOverviewWindow() {
  // Both timers and the event service end before the graphics contexts are freed, so that no
  // callback can draw with a freed one.
  stopOTKConsoleSync();
  stopOTKDBSync();
  cancelChangedViewRedraw();
  trellik::remove_service();
  freeGraphicsContexts();
}

void OTKDlgView::createGraphicsContexts() {
  Window paint = xidPaint_;
  unsigned long black = BlackPixel(display_, xscreen_);
  XGCValues values{};
  values.foreground = black;
  values.background = WhitePixel(display_, xscreen_);
  values.function = GXxor;
  values.line_width = 0;
  values.line_style = LineDoubleDash;
  values.cap_style = CapButt;
  values.join_style = JoinMiter;
  // Exclusive-or with black on white: the rectangle shows, and drawing it again takes it away.
  values.foreground = black ^ values.background;
  // With black 0 and white 0xFFFFFF the foreground is 0xFFFFFF: a white pixel turns to 0, and the
  // second drawing turns it back to 0xFFFFFF.
  gcViewport_ = XCreateGC(display_, paint,
                          GCForeground | GCBackground | GCFunction | GCLineWidth | GCLineStyle | GCCapStyle |
                              GCJoinStyle,
                          &values);
  XGCValues line{};
  line.foreground = black;
  line.line_style = LineSolid;
  line.cap_style = CapButt;
  line.join_style = JoinMiter;
  // Width 0 still draws a line of one pixel, by the X server's own fast method; width 1 follows
  // the exact rules for wide lines.
  line.line_width = 0;
  unsigned long line_mask = GCForeground | GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle;
  gcThinLine_ = XCreateGC(display_, paint, line_mask, &line);
  line.line_width = 1;
  gcThickLine_ = XCreateGC(display_, paint, line_mask, &line);
  stipple_ = XCreateBitmapFromData(display_, paint, kStippleBits, kStippleSide, kStippleSide);
  XGCValues fill{};
  fill.foreground = black;
  fill.fill_style = FillStippled;
  fill.stipple = stipple_;
  gcFill_ = XCreateGC(display_, paint, GCForeground | GCFillStyle | GCStipple, &fill);
}

void OTKDlgView::freeGraphicsContexts() {
  // Going through the addresses lets the loop clear the members themselves, so a second call finds
  // nothing left to free.
  for (GC *gc : {&gcViewport_, &gcThinLine_, &gcThickLine_, &gcFill_}) {
    if (*gc) XFreeGC(display_, *gc);
    *gc = nullptr;
  }
  if (stipple_) XFreePixmap(display_, stipple_);
  stipple_ = 0;
}

// The first repaint: the frame is on the screen, so the slow start can be
// asked for; it runs when the frame's own message comes back.
void OTKDlgView::startDeferredInit() {
  displayStatus(kFooterRegistering);
  XClearWindow(display_, xidPaint_);
  // Set before the message is sent, because processClientMessage starts the work only when it
  // finds 1 here. Repaints that come in between show the footer and do not ask again.
  initStarted_ = 1;
  displayStatus(kFooterRegistering);
  trellik::sync();
  pOTKDlgViewTRKObjects_->window1->send_client_message(kStartMessageType, kStartMessageText);
  trellik::flush();
}

int OTKDlgView::processClientMessage(const trellik::Event &) {
  int result = kVmrOk;
  if (initComplete_ == 0 && initStarted_ == 1) {
    // The body runs once. Events are registered for before the graph is read, so that a change
    // made during the reading can still be reported. A failed registration does not stop the
    // start: the view is read all the same.
    trellik::set_service(tavix_service_descriptors, tavix_serve, std::chrono::milliseconds(TAVIX_SERVICE_PERIOD_MS));
    startOTKDBSync();
    result = initDigraph();
    // From kVmrFailed upwards the footer is left alone, so the "console not found" text set by
    // processOTKConsoleGone stays readable.
    if (result < kVmrFailed) displayStatus(kFooterEmpty);
    // Set even when the reading failed, and before the resize below, whose repaint would otherwise
    // stop at the "registering" footer.
    initComplete_ = 1;
    trellik::set_synchronous(false);
  }
  overviewResize(0, canvasWidth_, canvasHeight_);
  return result;
}

int OTKDlgView::initDigraph() {
  pOTKDigraph_->progressWindow(progressWindow_);
  const char *view = console() ? console()->pCurrentOTKViewName()->pString() : "";
  // No console and an empty view name are treated alike: the graph is emptied and the poll
  // stopped. This method does not draw; its callers follow it with overviewResize.
  if (!view || !*view) {
    processOTKConsoleGone();
    return kVmrFailed;
  }
  displayStatus((std::string(view) + vmr_label(kFooterReading)).c_str());
  int result = pOTKDigraph_->readDB(0);
  if (result < kVmrFailed) displayStatus(kFooterEmpty);
  if (result != kVmrOk) return result;
  drawSetup();
  return kVmrOk;
}

void OTKDlgView::drawSetup() {
  // The bounds must be updated before the next overviewResize, because calcOverviewTransform
  // copies the graph's bounding rectangle as its world.
  pOTKDigraph_->drawSetup();
  pOTKDigraph_->updateBoundsFromOTKConsole(console());
}

void OTKDlgView::calcOverviewTransform(int width, int height) {
  if (!consoleFrameKnown()) return;
  *overviewTransform_.pWorldRect() = *pOTKDigraph_->pBoundingRect();
  KWRect *device = overviewTransform_.pDeviceRect();
  // The rectangle is given by its centre, with y counted upwards, hence the minus sign. A canvas
  // of 400 by 300 gives centre (200, -150) and size 390 by 290, so the margin of 10 is shared by
  // two opposite sides, 5 pixels each.
  device->x(width / 2);
  device->y(-height / 2);
  device->width(width - kDrawingMargin);
  device->height(height - kDrawingMargin);
  overviewTransform_.finalize();
  transformSet_ = 1;
}

void OTKDlgView::calcOTKViewports(OTKConsole *known, KWTransform *transform) {
  if (!known || !known->pOTKFrameWindow() || !known->pOTKClientWindow()) return;
  // The old rectangles go only after the checks above, so an unknown console leaves the list as it
  // was. On the canvas they must be erased before this call, since their positions are lost here.
  deleteDList(&viewportDeviceDList_);
  const KWRect *world = transform->pWorldRect();
  const long cx = world->x(), cy = world->y();
  for (KWObject *object : *known->pOTKConsoleViewDList()) {
    auto *pane = OTKConsoleViewCastDown(object);
    if (!pane || !pane->pOTKCanvasWindow() || !pane->pOTKPaintWindow()) continue;
    const OTKXWindow &paint = *pane->pOTKPaintWindow();
    const OTKXWindow &canvas = *pane->pOTKCanvasWindow();
    const long px = paint.xRelative(), py = paint.yRelative(), pw = paint.width(), ph = paint.height();
    const long cw = canvas.width(), ch = canvas.height();
    // Works out the part of the paint window seen through the canvas, in world units. With centre
    // (500, 400), a paint window of 1000 by 800 at (-100, -50) and a canvas of 400 by 300, leftW
    // is 500 - 500 + 100 = 100 and topW is 400 + 400 - 50 = 750. The paint window reaches past the
    // canvas both ways, so right is 100 + 400 = 500 and bottom is 750 - 300 = 450. Where it ends
    // inside the canvas, the rectangle ends with it.
    const long leftW = cx - pw / 2 - px;
    const long right = px + pw <= cw ? px + pw + leftW : leftW + cw;
    const long topW = cy + ph / 2 + py;
    const long bottom = py + ph <= ch ? topW - (py + ph) : topW - ch;
    const long left = transform->xToDevice(leftW);
    const long right_edge = transform->xToDevice(right);
    // The transform counts y upwards and X counts rows downwards, so a device y of -40 becomes row
    // 40.
    const long top = -transform->yToDevice(topW);
    const long bottom_edge = -transform->yToDevice(bottom);
    auto *rect = new (std::nothrow) OTKRect;
    if (!rect) return;
    rect->left(left);
    rect->top(top);
    rect->width(right_edge - left);
    rect->height(bottom_edge - top);
    rect->leftW(leftW);
    rect->topW(topW);
    rect->widthW(right - leftW);
    rect->heightW(topW - bottom);
    viewportDeviceDList_.append(rect);
  }
}

void OTKDlgView::drawOTKViewports() {
  // With automatic update off nothing is drawn and so nothing can be erased: whoever switches it
  // off has to erase first.
  if (pOTKDigraph_->pOTKTailor()->overviewAutoUpdate() != 1 || !consoleFrameKnown()) return;
  for (KWObject *object : viewportDeviceDList_) {
    const auto *rect = OTKRectCastDown(object);
    if (!rect) continue;
    // X takes the sizes unsigned, so negative values become 0. The same values are clamped the
    // same way on each pass, which lets the erasing pass hit the pixels of the drawing one.
    XDrawRectangle(display_, xidPaint_, gcViewport_, static_cast<int>(std::max(rect->left(), 0L)),
                   static_cast<int>(std::max(rect->top(), 0L)), static_cast<unsigned>(std::max(rect->width(), 0L)),
                   static_cast<unsigned>(std::max(rect->height(), 0L)));
  }
}

void OTKDlgView::moveViewports() {
  // This call still uses the old list and takes the rectangles off the canvas; it only works while
  // they are on it. The graph underneath is not drawn again.
  drawOTKViewports();
  calcOTKViewports(console(), &overviewTransform_);
  drawOTKViewports();
}

int OTKDlgView::overviewRepaint(const std::vector<trellik::Rect> *) {
  // The damage list is not used: once the start is complete, each repaint clears and draws the
  // whole canvas.
  if (initStarted_ == 0) {
    startDeferredInit();
    return kVmrOk;
  }
  if (initComplete_ == 0) {
    displayStatus(kFooterRegistering);
    return kVmrOk;
  }
  XClearWindow(display_, xidPaint_);
  ++redraws_;
  short result = 0;
  unpositionedShown_ = false;
  if (consoleFrameKnown() && transformSet_ == 1) {
    short drawn = 0, hidden = 0;
    result = pOTKDigraph_->draw(&overviewTransform_, display_, xidPaint_, displayClass_, gcThinLine_, gcThickLine_,
                                gcFill_, &drawn, &hidden);
    drawOTKViewports();
    unpositionedShown_ = hidden > 0;
    if (hidden > 0) {
      if (layoutBoxShown_ == 0) {
        // Set before the notice goes up, so that a repaint coming in meanwhile does not raise
        // another. It stays 1 until a view change or a rereading sets it back to 0.
        layoutBoxShown_ = 1;
        show_notice(progressWindow_, kVMRM301I, vmr_message(kNoticeUnpositioned), nullptr);
      }
      displayStatus(vmr_message(kFooterUnpositioned));
    }
  }
  trellik::flush();
  return result;
}

int OTKDlgView::overviewResize(unsigned long, int width, int height) {
  // Also serves as "lay out and draw anew" for callers that pass 0 and the stored size. The
  // rectangles need the finished transform, and the repaint needs both.
  if (consoleFrameKnown()) {
    calcOverviewTransform(width, height);
    calcOTKViewports(console(), &overviewTransform_);
  }
  overviewRepaint(nullptr);
  canvasWidth_ = width;
  canvasHeight_ = height;
  return kVmrOk;
}

void OTKDlgView::setWindowTitle(unsigned long frame_handle) {
  auto *target = reinterpret_cast<trellik::Frame *>(frame_handle);
  if (!target) return;
  const char *view = console() ? console()->pCurrentOTKViewName()->pString() : "";
  if (!consoleFrameKnown() || !view || !*view) {
    target->set_title(kTitleNoConsole);
    return;
  }
  std::string title = vmr_label(kLabelVimmar);
  const char *user = console()->pOTKUserName()->pString();
  // User "op1" and view "Net" give the label followed by "(op1): Net"; without a user the brackets
  // are left out.
  if (user && *user) title += std::string("(") + user + ")";
  target->set_title(title + ": " + view);
}

OTKDlgView *OTKDlgViewCastDown(KWObject *object) { return dynamic_cast<OTKDlgView *>(object); }
