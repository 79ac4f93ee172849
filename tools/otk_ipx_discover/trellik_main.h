// The window start-up of the discovery tool.
#pragma once

namespace trellik {
class Frame;
}

// Builds both windows on the open display, puts a command-line agent into
// the configuration form and hands the interrupt, terminate and destruction
// of the main window to destroy_func. Answers the main frame.
trellik::Frame &build_discover_windows();

// Opens the display, builds the windows and runs them until the main
// window goes; answers the exit status.
int trellik_main(int argc, char **argv);
