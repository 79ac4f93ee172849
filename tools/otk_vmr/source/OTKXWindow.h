// Snapshot of one X window: name, geometry and children as last read.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kw/kwtext.h"

class OTKXWindow : public KWObject {
 public:
  OTKXWindow() = default;
  OTKXWindow(const OTKXWindow &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKXWindow &operator=(const OTKXWindow &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKXWindow &other);

  // Bits of diff.
  static constexpr int kSizeDiffers = 1;
  static constexpr int kPositionDiffers = 2;

  // 0 read, 1 the attributes or the tree could not be read.
  int init(Display *display, unsigned long window, unsigned long parent);
  // 1 while the window exists.
  int exist() const;
  // Takes over the size and position of live where they differ; kSizeDiffers | kPositionDiffers.
  int diff(const OTKXWindow *live);

  Display *display() const { return display_; }
  unsigned long xid() const { return xid_; }
  unsigned long xidParent() const { return xidParent_; }
  unsigned long xidRoot() const { return xidRoot_; }
  KWText *pWindowName() { return &windowName_; }
  const KWText *pWindowName() const { return &windowName_; }
  int numChildren() const { return numChildren_; }
  int height() const { return height_; }
  int width() const { return width_; }
  int xRelative() const { return xRelative_; }
  int yRelative() const { return yRelative_; }
  const std::vector<unsigned long> &pChildren() const { return children_; }

 private:
  Display *display_ = nullptr;
  unsigned long xid_ = 0;
  unsigned long xidParent_ = 0;
  unsigned long xidRoot_ = 0;
  KWText windowName_;
  int numChildren_ = 0;
  int height_ = 0;
  int width_ = 0;
  int xRelative_ = 0;
  int yRelative_ = 0;
  std::vector<unsigned long> children_;
};

OTKXWindow *OTKXWindowCastDown(KWObject *object);
