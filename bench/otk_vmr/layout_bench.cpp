// Batch layout of a generated view, from database read to write-back, in
// each style, beside the layout library's own time for the same graph and
// the time of the run's database read and write-back alone (each style's
// run moves every element from where the style before left it).
// Prints one line per run; usage: layout_bench [ELEMENTS...] (default 1000 5000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "bench_view.h"
#include "vmr_results.h"

namespace {

using vmr_bench::Clock;
using vmr_bench::kView;
using vmr_bench::seconds_since;

// The same graph handed to the layout library alone: nodes of the sizes the
// run gave them, the same edges.
double library_alone(const OTKDigraph &read, int style) {
  KWDigraph plain(nullptr);
  plain.layoutStyle(style);
  std::unordered_map<const KWNode *, KWNode *> nodes;
  for (std::size_t i = 0; i < read.numberOfNodes(); ++i) {
    const KWNode *source = read.nodeAt(i);
    KWNode *node = plain.addNode();
    node->resize(source->width(), source->height());
    nodes[source] = node;
  }
  for (std::size_t i = 0; i < read.numberOfEdges(); ++i) {
    const KWEdge *edge = read.edgeAt(i);
    plain.addEdge(nodes[edge->pFirstNode()], nodes[edge->pSecondNode()]);
  }
  Clock::time_point start = Clock::now();
  plain.layout();
  return seconds_since(start);
}

const char *style_name(int style) {
  if (style == KW_STYLE_CIRCULAR) return "circular";
  if (style == KW_STYLE_SYMMETRIC) return "symmetric";
  return "hierarchical";
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes = vmr_bench::sizes_from(argc, argv, {1000, 5000});
  if (sizes.empty()) return 2;
  std::printf("%-12s %8s %10s %10s %7s %8s %8s\n", "style", "elements", "run s", "library s", "ratio", "read s",
              "write s");
  for (int elements : sizes) {
    vmr_bench::BenchDatabase database(elements);
    if (!database.ready()) {
      std::fprintf(stderr, "layout_bench: cannot seed the database in %s\n", database.path().c_str());
      return 1;
    }
    OTKMain context;
    context.readHomeDirectory();
    context.readDefaultFileNames();
    // The icons shipped with the tools give the devices their sizes.
    context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
    context.pOTKConsole()->pCurrentOTKViewName()->pString(kView);
    for (int style : {KW_STYLE_HIERARCHICAL, KW_STYLE_CIRCULAR, KW_STYLE_SYMMETRIC}) {
      std::unique_ptr<OTKDigraph> graph(context.newOTKDigraph(kDialogLayout, style, 0, 0, nullptr));
      Clock::time_point start = Clock::now();
      int result = graph->execLayout(kLayoutNamedView, kView, nullptr);
      double run = seconds_since(start);
      // The run's database part alone: one read of the view and one write-back
      // of it with every element moved, as a layout from other positions gives.
      start = Clock::now();
      graph->readDB(kReadInOneGo);
      double read = seconds_since(start);
      for (std::size_t i = 0; i < graph->numberOfNodes(); ++i) {
        auto *node = static_cast<OTKNode *>(graph->nodeAt(i));
        node->xOTK(node->xOTK() + 1);
      }
      start = Clock::now();
      graph->writeDB();
      double written = seconds_since(start);
      double alone = library_alone(*graph, style);
      std::printf("%-12s %8d %10.3f %10.3f %7.2f %8.3f %8.3f%s\n", style_name(style), elements, run, alone, run / alone,
                  read, written, result == kVmrOk ? "" : "  (layout failed)");
    }
  }
  return 0;
}
