/*
 * Deep copying for a view pane: each of the four window snapshots is duplicated through copy_of,
 * so assigning or copying a pane never leaves two panes owning one snapshot.
 */
#include "OTKConsoleView.h"

namespace {
std::unique_ptr<OTKXWindow> copy_of(const std::unique_ptr<OTKXWindow> &window) {
  return window ? std::make_unique<OTKXWindow>(*window) : nullptr;
}
}  // namespace

void OTKConsoleView::vCopyConstructor(const KWObject *source) {
  // A source of another type leaves this pane unchanged.
  if (const auto *view = dynamic_cast<const OTKConsoleView *>(source)) *this = *view;
}

void OTKConsoleView::memberwiseConstructorShared(const OTKConsoleView &other) {
  canvas_ = copy_of(other.canvas_);
  paint_ = copy_of(other.paint_);
  hscroll_ = copy_of(other.hscroll_);
  vscroll_ = copy_of(other.vscroll_);
}

OTKConsoleView *OTKConsoleViewCastDown(KWObject *object) { return dynamic_cast<OTKConsoleView *>(object); }
