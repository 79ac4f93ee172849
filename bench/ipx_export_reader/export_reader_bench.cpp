// Throughput of the export reader (scanner, grammar and statement intake)
// on generated exports, and the memory it needs: run on a 5 MB and a 50 MB
// export, the peak resident size should not grow with the export. Given a
// size in MB, it runs that one size only (for a profiler's slower run).
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "export_reader.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// One machine with a port, its link-level and network-level access points
// and a function, as a group; then a top-level attribute update.
std::string machine(long n) {
  const std::string id = std::to_string(n);
  return "~X1\n~~ machine " + id + "\n"
         "~S1add-object~Cnvl_box~IB" + id + "\n~A0name~Tstring~VWORKSTATION " + id + "\n~E\n"
         "~S1add-object~Cnvl_lanport~IP" + id + "\n~A0physicalAddr~Tmac-addr~V0800201100A1\n~E\n"
         "~S1add-rel~Cnvl_contain~Cnvl_box~IB" + id + "~Cnvl_lanport~IP" + id + "\n~E\n"
         "~S1add-rel~Cnvl_connect~Cnvl_lanport~IP" + id + "~Cnvl_segment~IS1\n~E\n"
         "~S1add-object~Cnvl_lsap~IA" + id + "\n~A0frameType~Tstring~VETHERNET_802.2\n~E\n"
         "~S1add-rel~Cnvl_bind~Cnvl_lsap~IA" + id + "~Cnvl_lanport~IP" + id + "\n~E\n"
         "~S1add-object~Cnvl_nsap~IX" + id + "\n~A0networkAddr~Tip-addr~V10.22.1.10\n"
         "~A0networkProtocol~Tstring~VTCP/IP\n~E\n"
         "~S1add-object~Cnvl_ipxworkstation~IF" + id + "\n~A0name~Tstring~VWS" + id + "\n~E\n"
         "~EX\n"
         "~S1update-object~Cnvl_box~IB" + id + "\n~A0name~Tstring~VRENAMED " + id + "\n~E\n";
}

std::string writeExport(long bytes) {
  const std::string path = "/tmp/otk_export_bench_" + std::to_string(getpid()) + ".exp";
  FILE *file = std::fopen(path.c_str(), "w");
  long written = std::fprintf(file, "~Kdata 42 7 1996.01.31\n");
  for (long n = 0; written < bytes; ++n) {
    const std::string text = machine(n);
    written += static_cast<long>(std::fwrite(text.data(), 1, text.size(), file));
  }
  std::fclose(file);
  return path;
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void measure(long megabytes) {
  const std::string path = writeExport(megabytes * static_cast<long>(kMegabyte));
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t startCpu = std::clock();
  startIpxParser("127.0.22.1", "42", path.c_str());
  const double cpuSeconds = static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // On a shared machine the processor time is the steadier figure.
  std::printf("export of %ld MB: %.3f s (%.1f MB/s), %.3f s of processor time (%.1f MB/s), peak resident %ld kB\n",
              megabytes, seconds, megabytes / seconds, cpuSeconds, megabytes / cpuSeconds, peakResidentKilobytes());
  std::remove(path.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1) {
    const long megabytes = std::atol(argv[1]);
    if (megabytes <= 0) {
      std::fprintf(stderr, "usage: %s [megabytes]\n", argv[0]);
      return EXIT_FAILURE;
    }
    measure(megabytes);
    return EXIT_SUCCESS;
  }
  measure(5);
  measure(50);
  return EXIT_SUCCESS;
}
