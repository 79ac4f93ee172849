// Start-up of the toolkit layer and the few process-wide things it keeps:
// the display, the application context and the keys for per-object data.
#pragma once

#include <X11/Intrinsic.h>

namespace trellik {

// Opens the display named by DISPLAY (or by "-display" in argv) with locale
// support, and takes the options the toolkit knows out of argc and argv.
// False when no display can be opened: the program can still run without
// windows, and its notices then go to standard error.
bool initialize(int &argc, char **argv, const char *application_class);

// True once initialize has opened a display.
bool has_display();
Display *display();
// The application context; made on first use, so that the notifier serves
// descriptors, signals and timers in programs that open no display.
XtAppContext app_context();

// A run without windows (batch options): notices print their text on
// standard error and take their default answer. Set by the program, and
// always in force when no display is open.
void set_batch(bool batch);
bool batch();

void flush();
void sync();
// Sends what is queued and lets every window draw what waits to be drawn,
// so that a change (a footer) shows while the program works outside the loop.
void update_display();
void set_synchronous(bool on);
// Rings the display's bell at its base volume.
void bell();

// Process-wide keys under which objects keep the caller's data.
using Key = int;
Key create_key();

}  // namespace trellik
