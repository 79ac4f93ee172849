// The Layout dialog's own work beside the layout run: building and filling
// its windows, and an Undo (the view read again, the kept positions written
// back, the settings panel restored and saved) on a generated view.
// Needs an X display. Prints one line per figure; usage:
// layout_dialog_bench [ELEMENTS...] (default 1000 5000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "OTKDigraph.h"
#include "OTKDlgLayout.h"
#include "OTKMain.h"
#include "bench_view.h"
#include "control_set_key.h"
#include "otkdlglayout_popup1_objects.h"
#include "trellik/toolkit.h"
#include "vmr_results.h"

namespace {

using vmr_bench::Clock;
constexpr int kWindowRuns = 20;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void prepare(OTKMain &context) {
  context.readHomeDirectory();
  context.readDefaultFileNames();
  context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
  context.pOTKConsole()->pCurrentOTKViewName()->pString(vmr_bench::kView);
}

// Mean time to build the Layout window with its pop-up and fill it.
double window_build(OTKMain &context) {
  double total = 0;
  for (int run = 0; run < kWindowRuns; ++run) {
    OTKDlgLayout dialog;
    dialog.init(&context, 0, nullptr);
    Clock::time_point start = Clock::now();
    dialog.openTailorDialog(KW_STYLE_HIERARCHICAL);
    total += milliseconds_since(start);
    Otkdlglayout_popup1.popup1->destroy();
  }
  return total / kWindowRuns;
}

// One Undo of a view whose positions before a layout are kept.
double undo_of_view(OTKMain &context, int *result) {
  OTKDlgLayout dialog;
  dialog.init(&context, 0, nullptr);
  dialog.openTailorDialog(KW_STYLE_HIERARCHICAL);
  auto *positions = new OTKDigraph;
  positions->vCopyConstructor(dialog.pOTKDigraph());
  positions->readDB(0);
  dialog.pOTKPrevDBDigraph(positions);
  dialog.setPrevLayDigraph(dialog.pOTKDigraph());
  Clock::time_point start = Clock::now();
  *result = dialog.layDlgUndo(&Otkdlglayout_popup1, dialog.pOTKDigraph());
  double spent = milliseconds_since(start);
  Otkdlglayout_popup1.popup1->destroy();
  return spent;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes = vmr_bench::sizes_from(argc, argv, {1000, 5000});
  if (sizes.empty()) return 2;
  if (!vmr_bench::open_display(argv)) return 1;
  INSTANCE = trellik::create_key();
  std::printf("%-28s %8s %10s\n", "work", "elements", "ms");
  for (int elements : sizes) {
    vmr_bench::BenchDatabase database(elements);
    if (!database.ready()) {
      std::fprintf(stderr, "layout_dialog_bench: cannot seed the database in %s\n", database.path().c_str());
      return 1;
    }
    OTKMain context;
    prepare(context);
    if (elements == sizes.front()) std::printf("%-28s %8s %10.2f\n", "window build and fill", "-", window_build(context));
    int result = kVmrOk;
    double undo = undo_of_view(context, &result);
    std::printf("%-28s %8d %10.2f%s\n", "undo (read, write back)", elements, undo, result == kVmrOk ? "" : "  (failed)");
  }
  return 0;
}
