// Catches what the discovery code writes to the console pane: the console
// pipe's write end is pointed at a pipe of the test's own.
#pragma once

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "global.h"

class ConsoleCapture {
 public:
  ConsoleCapture() {
    if (pipe(ends_) != 0) return;
    fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    saved_ = global.consolePipe[1];
    global.consolePipe[1] = ends_[1];
  }
  ~ConsoleCapture() {
    global.consolePipe[1] = saved_;
    close(ends_[0]);
    close(ends_[1]);
  }
  ConsoleCapture(const ConsoleCapture &) = delete;
  ConsoleCapture &operator=(const ConsoleCapture &) = delete;

  // Everything written since the last call.
  std::string take() {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(ends_[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
    return text;
  }

 private:
  int ends_[2] = {-1, -1};
  int saved_ = -1;
};
