// The two processes of the discovery tool: "Start Discover" makes the pipes
// and forks the discovery process, the console pipe feeds the console pane,
// and the window comes back to idle when the discovery process ends or
// "Stop Discover" kills it.
#pragma once

#include <sys/types.h>

#include "trellik/button.h"

// 0 in the window process, 1 in the discovery process.
extern int isChild;

void ipx_discover_callback(trellik::Button &button);
void discover_stop_callback(trellik::Button &button);
// Input handler of a console pipe's read end: shows what is waiting in the
// console pane; a pipe set aside by "Stop Discover" is closed at its end.
void outfunc(int fd);
void discover_reaper(pid_t pid, int status);
void stop_discover();
// Clean-up when the main window goes or the process is told to end.
void destroy_func();
void deactivate_discover_properties();
void activate_discover_properties();

// The number of console bytes shown since the pane was last emptied.
int console_byte_count();
