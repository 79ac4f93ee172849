// Print runs of a generated view through the print window: "Calculate Pages"
// (read, page), and "Print" to a PostScript and an EPS file, with the size of
// what was written. Needs DISPLAY; the stand-in console shows the view.
// Prints one line per run; usage: print_bench [ELEMENTS...] (default 1000 5000).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKPSControl.h"
#include "bench_view.h"
#include "console_harness.h"
#include "print_window_driver.h"

namespace {

using vmr_bench::Clock;
using vmr_bench::kView;
using vmr_bench::seconds_since;

// The format number does two jobs: it is the index chosen in the window's format control, and it
// picks the file name, 0 giving bench.ps and anything else bench.eps. The calculate flag decides
// which button is pressed.
struct Run {
  const char *name;
  int format;  // 0 PostScript, 1 EPS
  bool calculate;
};

// The order matters: "calculate pages" and "print PS" both look at bench.ps, so calculating comes
// first, before a print has left a file there whose size it would report.
constexpr Run kRuns[] = {{"calculate pages", 0, true}, {"print PS", 0, false}, {"print EPS", 1, false}};

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes = vmr_bench::sizes_from(argc, argv, {1000, 5000});
  if (sizes.empty()) return 2;
  if (!vmr_bench::open_display(argv)) return 1;
  setenv("OTK_NAME", "bench", 1);
  otk_testing::ConsoleWindow console({"-title", std::string("Ostrak Manager (bench): ") + kView});
  std::printf("%-16s %8s %8s %10s %12s\n", "run", "elements", "pages", "seconds", "bytes");
  for (int elements : sizes) {
    // Declared before the context and the window, so it is destroyed after both of them at the end
    // of each size.
    vmr_bench::BenchDatabase database(elements);
    const char *pattern = database.path().c_str();
    OTKMain context;
    context.readOTKMainDefaults();
    context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
    if (!database.ready() || !vmr_bench::lay_out(context)) {
      std::fprintf(stderr, "print_bench: cannot make the view in %s\n", pattern);
      return 1;
    }
    vmr_print::PrintWindow window;
    if (!window.open()) return 1;
    otkdlgprint_window1_objects &controls = window.controls();
    // Set once per window and kept for all three runs; only the format and the file name change
    // between them.
    window.choose(controls.printDestination, 1);
    window.type(controls.printFileDirectory, pattern);
    window.type(controls.printPageColumns, "4");
    window.type(controls.printPageRows, "4");
    for (const Run &run : kRuns) {
      window.choose(controls.printFormat, run.format);
      window.type(controls.printFileFileName, run.format ? "bench.eps" : "bench.ps");
      std::string path = std::string(pattern) + (run.format ? "/bench.eps" : "/bench.ps");
      Clock::time_point start = Clock::now();
      window.press(run.calculate ? controls.printCalcPages : controls.printApply);
      double seconds = seconds_since(start);
      std::error_code missing;
      // With an error code given, file_size does not throw for an absent file. What it returns
      // then is not a size, so the line prints 0 instead.
      auto bytes = std::filesystem::file_size(path, missing);
      OTKPSControl *writer = OTKPSControlCastDown(window.dialog().pOTKDigraph()->pPSControl());
      std::printf("%-16s %8d %8d %10.3f %12lld\n", run.name, elements, writer->numberOfPages(), seconds,
                  missing ? 0LL : static_cast<long long>(bytes));
    }
  }
  return 0;
}
