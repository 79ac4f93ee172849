/*
 * Copies one rectangle's eight settings into another; the virtual copy changes nothing when its
 * source is null or of another type.
 */
#include "OTKRect.h"

void OTKRect::vCopyConstructor(const KWObject *source) {
  if (const auto *rect = dynamic_cast<const OTKRect *>(source)) *this = *rect;
}

void OTKRect::memberwiseConstructorShared(const OTKRect &other) {
  left_ = other.left_;
  top_ = other.top_;
  width_ = other.width_;
  height_ = other.height_;
  leftW_ = other.leftW_;
  topW_ = other.topW_;
  widthW_ = other.widthW_;
  heightW_ = other.heightW_;
}

OTKRect *OTKRectCastDown(KWObject *object) { return dynamic_cast<OTKRect *>(object); }
