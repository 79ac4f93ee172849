// The process-wide X error handlers: a warning during the run, silence around
// window probes that may hit windows that have just gone.
#pragma once

#include <X11/Xlib.h>

int handleXErrorWarn(Display *display, XErrorEvent *event);
int handleXErrorNop(Display *display, XErrorEvent *event);

// Installs the silent handler for its lifetime, then the warning handler.
class SilentXErrors {
 public:
  SilentXErrors() { XSetErrorHandler(handleXErrorNop); }
  ~SilentXErrors() { XSetErrorHandler(handleXErrorWarn); }
  SilentXErrors(const SilentXErrors &) = delete;
  SilentXErrors &operator=(const SilentXErrors &) = delete;
};
