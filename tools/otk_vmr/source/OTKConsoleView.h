// One view pane of the console: canvas, paint window and scroll bars.
#pragma once

#include <memory>

#include "OTKXWindow.h"

class OTKConsoleView : public KWObject {
 public:
  OTKConsoleView() = default;
  OTKConsoleView(const OTKConsoleView &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKConsoleView &operator=(const OTKConsoleView &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  void vCopyConstructor(const KWObject *source) override;
  // Each snapshot is copied, so that the copy owns its own.
  void memberwiseConstructorShared(const OTKConsoleView &other);

  OTKXWindow *pOTKCanvasWindow() const { return canvas_.get(); }
  OTKXWindow *pOTKPaintWindow() const { return paint_.get(); }
  OTKXWindow *pOTKHScrollWindow() const { return hscroll_.get(); }
  OTKXWindow *pOTKVScrollWindow() const { return vscroll_.get(); }
  // Each takes the snapshot over.
  void pOTKCanvasWindow(OTKXWindow *window) { canvas_.reset(window); }
  void pOTKPaintWindow(OTKXWindow *window) { paint_.reset(window); }
  void pOTKHScrollWindow(OTKXWindow *window) { hscroll_.reset(window); }
  void pOTKVScrollWindow(OTKXWindow *window) { vscroll_.reset(window); }

 private:
  std::unique_ptr<OTKXWindow> canvas_;
  std::unique_ptr<OTKXWindow> paint_;
  std::unique_ptr<OTKXWindow> hscroll_;
  std::unique_ptr<OTKXWindow> vscroll_;
};

OTKConsoleView *OTKConsoleViewCastDown(KWObject *object);
