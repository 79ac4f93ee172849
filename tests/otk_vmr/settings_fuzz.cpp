// Settings files and console titles on any bytes: a settings file read into
// a graph keeps every value within its range, and a title gives a view name
// no longer than a view name may be.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "OTKConsole.h"
#include "OTKDigraph.h"
#include "OTKPSControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const int fd = memfd_create("layout", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  OTKDigraph graph(KW_STYLE_HIERARCHICAL);
  graph.readModelFile(path.c_str());
  close(fd);
  auto *writer = OTKPSControlCastDown(graph.pPSControl());
  if (writer->printerCopies() < 1) std::abort();
  if (writer->printDest() < kPrintToPrinter || writer->printDest() > kPrintToPreviewer) std::abort();
  if (writer->EPSScaleTo() < kEPSActualSize || writer->EPSScaleTo() > kEPSBothFromSettings) std::abort();
  int buses = graph.pOTKTailor()->layoutHierStretchBuses();
  if (buses < kBusesStretch || buses > kBusesAsIs) std::abort();

  OTKConsole console;
  std::string title;
  if (size > 0) title.assign(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
  // Titles without a view name are left out: each would print a notice.
  std::size_t colon = title.rfind(": ");
  if (colon != std::string::npos && colon + 2 < title.size()) console.setCurrentViewNameFromOTKTitle(title);
  console.setOTKUserNameFromOTKTitle(title);
  if (console.pCurrentOTKViewName()->length() > OTKConsole::kMaxViewName) std::abort();
  if (console.pOTKUserName()->length() > OTKConsole::kMaxUserName) std::abort();
  return 0;
}
