/*
 * Copies the four program settings between objects; a source that is null or not an OTKTailor
 * leaves the target as it was.
 */
#include "OTKTailor.h"

void OTKTailor::vCopyConstructor(const KWObject *source) {
  if (const auto *tailor = dynamic_cast<const OTKTailor *>(source)) memberwiseConstructorShared(*tailor);
}

void OTKTailor::memberwiseConstructorShared(const OTKTailor &other) {
  layoutHierStretchBuses_ = other.layoutHierStretchBuses_;
  layoutAllViews_ = other.layoutAllViews_;
  overviewAutoUpdate_ = other.overviewAutoUpdate_;
  overviewFullTraps_ = other.overviewFullTraps_;
}

OTKTailor *OTKTailorCastDown(KWObject *object) { return dynamic_cast<OTKTailor *>(object); }
