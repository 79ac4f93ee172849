// Batch layout of a generated view, from database read to write-back, in
// each style, beside the layout library's own time for the same graph.
// Prints one line per run; usage: layout_bench [ELEMENTS...] (default 1000 5000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "OTKDigraph.h"
#include "bench_view.h"
#include "OTKMain.h"
#include "vmr_results.h"

namespace {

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
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 5000};
  std::printf("%-12s %8s %10s %10s %7s\n", "style", "elements", "run s", "library s", "ratio");
  for (int elements : sizes) {
    char pattern[] = "/tmp/otk_vmr_bench.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    setenv("OTK_DATABASE_DIR", pattern, 1);
    setenv("HOME", pattern, 1);
    if (!seed_bench_view(elements)) {
      std::fprintf(stderr, "layout_bench: cannot seed the database in %s\n", pattern);
      return 1;
    }
    OTKMain context;
    context.readHomeDirectory();
    context.readDefaultFileNames();
    // The icons shipped with the tools give the devices their sizes.
    context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
    context.pOTKConsole()->pCurrentOTKViewName()->pString(kBenchView);
    for (int style : {KW_STYLE_HIERARCHICAL, KW_STYLE_CIRCULAR, KW_STYLE_SYMMETRIC}) {
      std::unique_ptr<OTKDigraph> graph(context.newOTKDigraph(kDialogLayout, style, 0, 0, nullptr));
      Clock::time_point start = Clock::now();
      int result = graph->execLayout(kLayoutNamedView, kBenchView, nullptr);
      double run = seconds_since(start);
      graph->readDB(0);
      double alone = library_alone(*graph, style);
      std::printf("%-12s %8d %10.3f %10.3f %7.2f%s\n", style_name(style), elements, run, alone, run / alone,
                  result == kVmrOk ? "" : "  (layout failed)");
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
  }
  return 0;
}
