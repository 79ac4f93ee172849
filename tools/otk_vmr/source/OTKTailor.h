// Program settings every graph carries beside the layout library's own.
#pragma once

#include "kw/kwobject.h"
#include "kw/kwsetting.h"

// layoutHierStretchBuses values.
constexpr int kBusesStretch = 0;
constexpr int kBusesShrink = 1;
constexpr int kBusesAsIs = 2;

class OTKTailor : public KWObject {
 public:
  OTKTailor() = default;
  OTKTailor(const OTKTailor &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKTailor &operator=(const OTKTailor &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKTailor &other);

  // Bus handling of the hierarchical layout (saved).
  KW_SETTING(int, layoutHierStretchBuses, kBusesShrink)
  // Lay out "Home" and every view reachable from it (not saved).
  KW_SETTING(int, layoutAllViews, 0)
  // The overview follows database events and the console (not saved).
  KW_SETTING(short, overviewAutoUpdate, 1)
  // The overview looks up changed elements it does not show (saved).
  KW_SETTING(short, overviewFullTraps, 1)
};

OTKTailor *OTKTailorCastDown(KWObject *object);
