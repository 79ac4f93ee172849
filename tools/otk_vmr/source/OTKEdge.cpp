#include "OTKEdge.h"

#include "OTKNode.h"
#include "x_colors.h"

void OTKEdge::vCopyConstructor(const KWObject *source) {
  KWEdge::vCopyConstructor(source);
  // A source of another type gives only its KWEdge part.
  if (const auto *edge = dynamic_cast<const OTKEdge *>(source)) memberwiseConstructorShared(*edge);
}

void OTKEdge::memberwiseConstructorShared(const OTKEdge &other) {
  record_ = other.record_ ? std::make_unique<OTKCluster>(*other.record_) : nullptr;
  pOTKDigraph_ = other.pOTKDigraph_;
  pixel_ = other.pixel_;
}

int OTKEdge::draw(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC gc) {
  auto *first = OTKNodeCastDown(pFirstNode());
  auto *second = OTKNodeCastDown(pSecondNode());
  if (!first || !second || !first->isPositioned() || !second->isPositioned()) return 1;
  int red = record_ ? record_->glyphR() : 0;
  int green = record_ ? record_->glyphG() : 0;
  int blue = record_ ? record_->glyphB() : 0;
  unsigned long black = BlackPixel(display, DefaultScreen(display));
  bool white = red == 255 && green == 255 && blue == 255;
  bool plain_black = red == 0 && green == 0 && blue == 0;
  if (displayClass == kMonochromeDisplay || white || plain_black ||
      !shared_color(display, pixel_, red << kColorShift, green << kColorShift, blue << kColorShift))
    pixel_ = black;
  XSetForeground(display, gc, pixel_);
  XDrawLine(display, drawable, gc, transform->xToDevice(pFirstPad()->x()), -transform->yToDevice(pFirstPad()->y()),
            transform->xToDevice(pSecondPad()->x()), -transform->yToDevice(pSecondPad()->y()));
  XSetForeground(display, gc, black);
  return 0;
}

OTKEdge *OTKEdgeCastDown(KWObject *object) { return dynamic_cast<OTKEdge *>(object); }
