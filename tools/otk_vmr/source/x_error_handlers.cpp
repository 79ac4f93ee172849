/*
 * Xlib error callbacks that either print the error's text to stderr or drop it; both return, so
 * the program carries on.
 */
#include "x_error_handlers.h"

#include <cstdio>

#include "vmr_messages.h"

namespace {
constexpr int kXErrorTextBytes = 80;
}

int handleXErrorWarn(Display *display, XErrorEvent *event) {
  char text[kXErrorTextBytes] = "";
  XGetErrorText(display, event->error_code, text, sizeof(text));
  std::fprintf(stderr, vmr_message(kMsgXlibReturnCode), text);
  return 0;
}

int handleXErrorNop(Display *, XErrorEvent *) { return 0; }
