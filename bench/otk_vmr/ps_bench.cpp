// A placed view written to PostScript by the page writer: buses with devices
// of a few types above them, view icons and strip charts. Prints one line per
// way of printing (seconds for the write, file size); the view is read and
// set up for drawing once. Usage: ps_bench [ELEMENTS...] (default 5000).
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "bench_view.h"
#include "otkdb_extra.h"
#include "vmr_results.h"

namespace {

// A segment is one bus followed by this many devices, so every run of 20 elements makes one
// segment and a row of four segments holds 80 elements.
constexpr int kDevicesPerBus = 19;
constexpr int kBusesPerRow = 4;
constexpr int kDeviceSpacing = 80;
constexpr int kRowHeight = 200;
constexpr const char *kView = "Bench";
// Every so many devices one is a view icon or a strip chart instead.
constexpr int kViewEvery = 7;
constexpr int kChartEvery = 23;
constexpr const char *kChartType = "view._graph_cpu";
constexpr const char *kDeviceTypes[] = {"component.IPX_Router", "component.IPX_PC", "component.Netware_Server",
                                        "component.IPX_Printer"};

using vmr_bench::Clock;
using vmr_bench::seconds_since;

// The chart test comes first, so a number divisible by both 23 and 7, such as 161, becomes a strip
// chart. Otherwise 14 gives a view icon and 5 gives kDeviceTypes[1], since 5 % 4 is 1.
const char *type_of(int device) {
  if (device % kChartEvery == 0) return kChartType;
  if (device % kViewEvery == 0) return "view.IPX_subnet";
  return kDeviceTypes[device % std::size(kDeviceTypes)];
}

// Everything is gathered in the buffer first and stored by the closing otkdb_add, so a step that
// fails returns before that element is added. Buses pass an empty bus name and so get no
// connection; devices pass zeros for x1 and y1.
bool add_element(otkdb_buffer buf, const std::string &name, const char *type, int x, int y, int x1, int y1,
                 const std::string &bus) {
  if (!otkdb_init_buffer(name.c_str(), type, buf) || !otkdb_add_to_view(buf, kView, x, y, 0, x1, y1)) return false;
  if (!bus.empty() && !otkdb_add_connection(buf, bus.c_str())) return false;
  // The type is compared by content through std::string, since comparing the two char pointers
  // would test addresses instead.
  bool chart = std::string(type) == kChartType;
  if (chart && (!otkdb_set_property(buf, "Width", "64") || !otkdb_set_property(buf, "Height", "48"))) return false;
  return otkdb_add(buf);
}

// One lock covers the view and all its elements. The loop stops at the first add that fails, and
// the result then tells main to give up.
bool seed(int elements) {
  if (!otkdb_open() || !otkdb_lock(1, 0)) return false;
  otkdb_buffer buf;
  bool ok = otkdb_init_buffer(kView, "view.IPX_subnet", buf) && otkdb_add_to_view(buf, "Home", 10, 10, 0, 0, 0) &&
            otkdb_add(buf);
  std::string bus;
  // The segment starts at -1 because the first pass, i = 0, always begins a bus and raises it to
  // 0.
  int segment = -1, device = 0;
  for (int i = 0; ok && i < elements; ++i) {
    if (i % (kDevicesPerBus + 1) == 0) {
      ++segment;
      device = 0;
      bus = "bus" + std::to_string(i);
      // A segment is 20 spacings wide but its bus spans only 19, which leaves a gap of 80 between
      // neighbours. Segment 5 is column 1 of row 1: left is 1600, the bus ends at 3120 and its y
      // is 360.
      int left = (segment % kBusesPerRow) * (kDevicesPerBus + 1) * kDeviceSpacing;
      int y = (segment / kBusesPerRow) * kRowHeight + kRowHeight - 40;
      ok = add_element(buf, bus, "bus.IPX_ethernet", left, y, left + kDevicesPerBus * kDeviceSpacing, y, "");
      continue;
    }
    // Devices start at the left end of their bus, one spacing apart, and sit 140 units from it in
    // y (20 against 160 in the first row). The last of the 19 is at left + 1440.
    int x = (segment % kBusesPerRow) * (kDevicesPerBus + 1) * kDeviceSpacing + device * kDeviceSpacing;
    int y = (segment / kBusesPerRow) * kRowHeight + 20;
    ok = add_element(buf, "dev" + std::to_string(i), type_of(i), x, y, 0, 0, bus);
    ++device;
  }
  // The unlock stands first so that it runs even when an add has failed.
  return otkdb_unlock() && ok;
}

// The setter is applied to the page writer of a newly made graph, after the drawing setup and
// before the write.
struct Way {
  const char *name;
  std::function<void(OTKPSControl &)> set;
};

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes = vmr_bench::sizes_from(argc, argv, {5000});
  if (sizes.empty()) return 2;
  const Way ways[] = {
      {"one page", [](OTKPSControl &) {}},
      {"one page, colour", [](OTKPSControl &w) { w.colorVMR(1); }},
      {"one page, no icons", [](OTKPSControl &w) { w.showIcons(0); }},
      {"4 x 4 pages", [](OTKPSControl &w) {
         w.numberOfPageColumns(4);
         w.numberOfPageRows(4);
       }},
      {"actual size pages", [](OTKPSControl &w) {
         w.useScaleFactor(1);
         w.scaleFactor(100);
       }},
      {"EPS, actual size", [](OTKPSControl &w) {
         w.EPSF(1);
         w.EPSScaleTo(kEPSActualSize);
       }},
  };
  std::printf("%-20s %8s %10s %10s %10s\n", "output", "elements", "setup s", "write s", "bytes");
  for (int elements : sizes) {
    // The template is declared inside the loop because mkdtemp overwrites its X characters, and
    // each size needs them afresh.
    char pattern[] = "/tmp/otk_vmr_ps_bench.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    // Both variables must be set before seed opens the database and before the home directory is
    // read, so that the run works in the scratch folder.
    setenv("OTK_DATABASE_DIR", pattern, 1);
    setenv("HOME", pattern, 1);
    if (!seed(elements)) {
      std::fprintf(stderr, "ps_bench: cannot seed the database in %s\n", pattern);
      return 1;
    }
    OTKMain context;
    context.readHomeDirectory();
    context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
    context.pOTKConsole()->pCurrentOTKViewName()->pString(kView);
    for (const Way &way : ways) {
      // Each way reads and sets up the view again in a graph of its own, so the settings of one
      // way are not applied to the graph of the next.
      std::unique_ptr<OTKDigraph> graph(context.newOTKDigraph(kDialogPrint, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
      Clock::time_point start = Clock::now();
      graph->readDB(0);
      graph->drawSetup();
      double setup = seconds_since(start);
      // The setter runs between the two timed stretches and counts in neither.
      way.set(*OTKPSControlCastDown(graph->pPSControl()));
      // The ways share this one path, so a file that is to be kept must be copied before the next
      // way writes.
      std::string path = std::string(pattern) + "/view.ps";
      start = Clock::now();
      int result = graph->writePostScriptFile(path.c_str());
      double write = seconds_since(start);
      // The structure is zeroed first, so a size of 0 is printed if there is no file to stat.
      struct stat written {};
      stat(path.c_str(), &written);
      std::printf("%-20s %8zu %10.3f %10.3f %10lld%s\n", way.name, graph->numberOfNodes(), setup, write,
                  static_cast<long long>(written.st_size), result == kVmrOk ? "" : "  (write failed)");
      // PS_BENCH_KEEP names a folder that must already exist, as copy errors are ignored. Files
      // are named after the way alone, so with several sizes the last one replaces the earlier
      // copies.
      if (const char *keep = std::getenv("PS_BENCH_KEEP")) {
        std::error_code ignored;
        std::filesystem::copy_file(path, std::string(keep) + "/" + way.name + ".ps",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
  }
  return 0;
}
