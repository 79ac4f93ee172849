// What the layout assistant's benchmarks share: a generated view in the
// management database and a clock.
#pragma once

#include <chrono>
#include <string>

#include "otkdb_extra.h"

inline constexpr int kDevicesPerBus = 19;
inline constexpr const char *kBenchView = "Bench";

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A view of buses, each with devices joined to it, and a link between
// neighbouring buses' first devices; positions left unplaced.
inline bool seed_bench_view(int elements) {
  if (!otkdb_open() || !otkdb_lock(1, 0)) return false;
  otkdb_buffer buf;
  bool ok = otkdb_init_buffer(kBenchView, "view.IPX_subnet", buf) && otkdb_add_to_view(buf, "Home", 10, 10, 0, 0, 0) &&
            otkdb_add(buf);
  std::string bus;
  for (int i = 0; ok && i < elements; ++i) {
    bool is_bus = i % (kDevicesPerBus + 1) == 0;
    std::string name = (is_bus ? "bus" : "dev") + std::to_string(i);
    ok = otkdb_init_buffer(name.c_str(), is_bus ? "bus.IPX_ethernet" : "component.IPX_Router", buf) &&
         otkdb_add_to_view(buf, kBenchView, 0, 0, -1, 0, 0);
    if (is_bus)
      bus = name;
    else
      ok = ok && otkdb_add_connection(buf, bus.c_str());
    ok = ok && otkdb_add(buf);
  }
  return otkdb_unlock() && ok;
}
