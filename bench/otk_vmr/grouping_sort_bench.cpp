// The grouping dialog's sorts over a generated view graph: by name, then by
// group number or IP address, as the dialog runs them before filling its list.
// Prints one line per size and order; usage: grouping_sort_bench [NODES...]
// (default 1000 10000 100000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKQSDList.h"
#include "bench_view.h"

namespace {

constexpr int kGroups = 40;
constexpr int kRounds = 5;

using vmr_bench::Clock;

// Names in a shuffled order, a few groups, every seventh node without an address.
std::unique_ptr<OTKDigraph> generated_graph(int nodes) {
  auto graph = std::make_unique<OTKDigraph>(KW_STYLE_CIRCULAR);
  unsigned seed = 12345;
  for (int i = 0; i < nodes; ++i) {
    seed = seed * 1103515245u + 12345u;
    auto *node = OTKNodeCastDown(graph->addNode());
    auto *record = new OTKCluster;
    record->pElementName()->pString(("node-" + std::to_string(seed % 1000003u)).c_str());
    node->pOTKCluster(record);
    node->pCNode()->groupID(static_cast<int>(seed % kGroups));
    if (i % 7 != 0) {
      std::string address = "10." + std::to_string(seed % 256) + "." + std::to_string((seed >> 8) % 256) + "." +
                            std::to_string((seed >> 16) % 256);
      node->pCNode()->pIPAddress()->setIPAddressFromString(address.c_str());
    }
  }
  return graph;
}

// Milliseconds of the best of kRounds sorts of the graph's nodes by name, then by then (may be null).
double best_sort_ms(const OTKDigraph &graph, KWQSDList *then) {
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    KWDList working;
    working.copyDList(*graph.pNodeDList());
    OTKNameQSDList by_name;
    Clock::time_point start = Clock::now();
    by_name.qsortDList(&working);
    if (then) then->qsortDList(&working);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes = vmr_bench::sizes_from(argc, argv, {1000, 10000, 100000});
  if (sizes.empty()) return 2;
  for (int size : sizes) {
    std::unique_ptr<OTKDigraph> graph = generated_graph(size);
    OTKGroupQSDList by_group;
    OTKIPQSDList by_address;
    std::printf("nodes %7d  name %9.3f ms  name+group %9.3f ms  name+ip %9.3f ms\n", size,
                best_sort_ms(*graph, nullptr), best_sort_ms(*graph, &by_group), best_sort_ms(*graph, &by_address));
  }
  return 0;
}
