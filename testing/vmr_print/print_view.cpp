// vmr_print_view: prints the view the console shows to a file through the
// print window, as a user would: destination "File", the format, "Print".
// Notices take their default answer and show on standard error.
//
// Usage: vmr_print_view PS|EPS OUTPUT_PATH
// Prints the window's footer; exits 0 when the print completed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "OTKPSControl.h"
#include "common/catalog.h"
#include "print_window_driver.h"
#include "trellik/toolkit.h"

namespace {
constexpr const char *kCompleted = "Print completed";
}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || (std::strcmp(argv[1], "PS") != 0 && std::strcmp(argv[1], "EPS") != 0)) {
    std::fputs("usage: vmr_print_view PS|EPS OUTPUT_PATH\n", stderr);
    return 2;
  }
  std::filesystem::path output = std::filesystem::absolute(argv[2]);
  otk::set_locale_and_bind_domains();
  int toolkit_argc = 1;
  trellik::initialize(toolkit_argc, argv, "Otk_vmr");
  trellik::set_batch(true);
  vmr_print::PrintWindow window;
  if (!window.open()) {
    std::fputs("vmr_print_view: the print window could not be opened\n", stderr);
    return 1;
  }
  otkdlgprint_window1_objects &controls = window.controls();
  window.choose(controls.printDestination, kPrintToFile);
  window.type(controls.printFileDirectory, output.parent_path().string());
  window.type(controls.printFileFileName, output.filename().string());
  window.choose(controls.printFormat, std::strcmp(argv[1], "EPS") == 0 ? 1 : 0);
  window.press(controls.printApply);
  std::string footer = window.footer();
  std::printf("%s\n", footer.c_str());
  return footer.rfind(kCompleted, 0) == 0 ? 0 : 1;
}
