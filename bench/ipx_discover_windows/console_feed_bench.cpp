// How fast the main window's console pane takes the discovery process's
// lines: console lines of a typical length go through a pipe into the
// pane's input handler, past the byte limit at which the pane is emptied.
// Prints bytes per second and the time per line; needs a display.
//
//   console_feed_bench [megabytes]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "discover_base_objects.h"
#include "discover_process.h"
#include "global.h"
#include "trellik/toolkit.h"
#include "trellik_main.h"

namespace {

constexpr const char *kLine = "IPX Discover  : Added 0000AB010800201100A1-0000AB01-ipx-network-link to OTK Database\n";
// Lines written before the pane is read, as a burst from the discovery process.
constexpr int kLinesPerBurst = 32;

}  // namespace

int main(int argc, char **argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 4.0;
  if (megabytes <= 0) {
    std::fputs("usage: console_feed_bench [megabytes]\n", stderr);
    return 1;
  }
  if (!global.init() || !trellik::initialize(argc, argv, "ConsoleFeedBench")) {
    std::fputs("console_feed_bench: no display\n", stderr);
    return 1;
  }
  build_discover_windows();
  int ends[2];
  if (::pipe(ends) != 0) return 1;
  std::string burst;
  for (int i = 0; i < kLinesPerBurst; ++i) burst += kLine;
  const long total = static_cast<long>(megabytes * 1024 * 1024);
  long fed = 0;
  long lines = 0;
  const auto start = std::chrono::steady_clock::now();
  while (fed < total) {
    if (::write(ends[1], burst.data(), burst.size()) != static_cast<ssize_t>(burst.size())) return 1;
    outfunc(ends[0]);
    fed += static_cast<long>(burst.size());
    lines += kLinesPerBurst;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("console feed: %ld bytes, %ld lines in %.3f s\n", fed, lines, seconds);
  std::printf("  %.2f MB/s, %.1f us per line, pane emptied at %d bytes, %zu bytes shown at the end\n",
              fed / seconds / (1024 * 1024), seconds * 1e6 / lines, global.consoleLimit,
              Discover_base.output->length());
  ::unlink(global.logFileName);
  return 0;
}
