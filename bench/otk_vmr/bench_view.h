// What the layout assistant's benchmarks share: a generated view in a fresh
// management database, its layout, the display and a clock.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "otkdb_extra.h"
#include "trellik/toolkit.h"

namespace vmr_bench {

inline constexpr int kDevicesPerBus = 19;
inline constexpr const char *kView = "Bench";

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sizes given on the command line, or `defaults` when none is given;
// empty, after a line on standard error, when one is not a positive number.
inline std::vector<int> sizes_from(int argc, char **argv, std::vector<int> defaults) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "%s: '%s' is not a positive size\n", argv[0], argv[i]);
      return {};
    }
    sizes.push_back(size);
  }
  return sizes.empty() ? defaults : sizes;
}

// A view of buses, each with devices joined to it; positions left unplaced.
inline bool seed(int elements) {
  if (!otkdb_open() || !otkdb_lock(1, 0)) return false;
  otkdb_buffer buf;
  bool ok = otkdb_init_buffer(kView, "view.IPX_subnet", buf) && otkdb_add_to_view(buf, "Home", 10, 10, 0, 0, 0) &&
            otkdb_add(buf);
  std::string bus;
  for (int i = 0; ok && i < elements; ++i) {
    bool is_bus = i % (kDevicesPerBus + 1) == 0;
    std::string name = (is_bus ? "bus" : "dev") + std::to_string(i);
    ok = otkdb_init_buffer(name.c_str(), is_bus ? "bus.IPX_ethernet" : "component.IPX_Router", buf) &&
         otkdb_add_to_view(buf, kView, 0, 0, -1, 0, 0);
    if (is_bus) bus = name;
    else ok = ok && otkdb_add_connection(buf, bus.c_str());
    ok = ok && otkdb_add(buf);
  }
  return otkdb_unlock() && ok;
}

// Opens the display for a benchmark, with notices printed instead of shown;
// false, after a line on standard error, when there is none.
inline bool open_display(char **argv) {
  int toolkit_argc = 1;
  if (!trellik::initialize(toolkit_argc, argv, "Otk_vmr")) {
    std::fprintf(stderr, "%s: no X display\n", argv[0]);
    return false;
  }
  trellik::set_batch(true);
  return true;
}

// The generated view laid out once, so that every element is positioned.
inline bool lay_out(OTKMain &context) {
  context.pOTKConsole()->pCurrentOTKViewName()->pString(kView);
  std::unique_ptr<OTKDigraph> graph(context.newOTKDigraph(kDialogLayout, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
  return graph->execLayout(kLayoutNamedView, kView, nullptr) < 2;
}

// A fresh database and home folder holding the generated view, removed at the end.
class BenchDatabase {
 public:
  explicit BenchDatabase(int elements) {
    char pattern[] = "/tmp/otk_vmr_bench.XXXXXX";
    if (!mkdtemp(pattern)) return;
    path_ = pattern;
    setenv("OTK_DATABASE_DIR", pattern, 1);
    setenv("HOME", pattern, 1);
    ready_ = seed(elements);
  }
  ~BenchDatabase() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BenchDatabase(const BenchDatabase &) = delete;
  BenchDatabase &operator=(const BenchDatabase &) = delete;
  bool ready() const { return ready_; }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
  bool ready_ = false;
};

}  // namespace vmr_bench
