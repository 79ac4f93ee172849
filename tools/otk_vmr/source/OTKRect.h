// One console pane's visible part of the view, in overview pixels and in
// world units.
#pragma once

#include "kw/kwobject.h"
#include "kw/kwsetting.h"

class OTKRect : public KWObject {
 public:
  OTKRect() = default;
  OTKRect(const OTKRect &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKRect &operator=(const OTKRect &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKRect &other);

  KW_SETTING(long, left, 0)
  KW_SETTING(long, top, 0)
  KW_SETTING(long, width, 0)
  KW_SETTING(long, height, 0)
  KW_SETTING(long, leftW, 0)
  KW_SETTING(long, topW, 0)
  KW_SETTING(long, widthW, 0)
  KW_SETTING(long, heightW, 0)
};

OTKRect *OTKRectCastDown(KWObject *object);
