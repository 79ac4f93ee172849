/*
 * Reads one window's name, geometry and children through Xlib and keeps them as a snapshot. init
 * fills it; afterwards exist asks the server again through the stored display, and diff brings the
 * stored size and position up to those of a newer snapshot.
 */
#include "OTKXWindow.h"

#include <X11/Xutil.h>

#include "x_error_handlers.h"

void OTKXWindow::vCopyConstructor(const KWObject *source) {
  if (const auto *window = dynamic_cast<const OTKXWindow *>(source)) *this = *window;
}

void OTKXWindow::memberwiseConstructorShared(const OTKXWindow &other) {
  display_ = other.display_;
  xid_ = other.xid_;
  xidParent_ = other.xidParent_;
  xidRoot_ = other.xidRoot_;
  windowName_ = other.windowName_;
  numChildren_ = other.numChildren_;
  height_ = other.height_;
  width_ = other.width_;
  xRelative_ = other.xRelative_;
  yRelative_ = other.yRelative_;
  children_ = other.children_;
}

int OTKXWindow::init(Display *display, unsigned long window, unsigned long parent) {
  // The window may vanish before any of these requests, and Xlib's default handler for the
  // resulting error ends the program.
  SilentXErrors silent;
  xid_ = window;
  xidParent_ = parent;
  char *name = nullptr;
  windowName_.pString(XFetchName(display, window, &name) && name ? name : "");
  if (name) XFree(name);

  XWindowAttributes attributes;
  // On failure the ids and the name are already new, while geometry, children and display_ keep
  // their old values.
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  Window root = 0, tree_parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &tree_parent, &children, &count)) return 1;
  width_ = attributes.width;
  height_ = attributes.height;
  xRelative_ = attributes.x;
  yRelative_ = attributes.y;
  // Copied before XFree releases Xlib's array; a count of 0 leaves the vector empty.
  children_.assign(children, children + count);
  if (children) XFree(children);
  numChildren_ = static_cast<int>(count);
  xidRoot_ = root;
  display_ = display;
  return 0;
}

int OTKXWindow::exist() const {
  if (!display_) return 0;
  SilentXErrors silent;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, xid_, &attributes) ? 1 : 0;
}

// A stored 100x50 at (0,0) against a live 100x60 at (5,0) gives 3; name and children stay
// unchanged.
int OTKXWindow::diff(const OTKXWindow *live) {
  int result = 0;
  if (live->width_ != width_ || live->height_ != height_) {
    width_ = live->width_;
    height_ = live->height_;
    result |= kSizeDiffers;
  }
  if (live->xRelative_ != xRelative_ || live->yRelative_ != yRelative_) {
    xRelative_ = live->xRelative_;
    yRelative_ = live->yRelative_;
    result |= kPositionDiffers;
  }
  return result;
}

OTKXWindow *OTKXWindowCastDown(KWObject *object) { return dynamic_cast<OTKXWindow *>(object); }
