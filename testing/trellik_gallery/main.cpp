// The gallery program: shows the window and prints one line on standard
// output for every notify, so that a script driving it can check what it did.
#include <csignal>
#include <cstdio>
#include <string>

#include "gallery.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

int main(int argc, char **argv) {
  if (!trellik::initialize(argc, argv, "TrellikGallery")) {
    std::fputs("trellik_gallery: cannot open the display\n", stderr);
    return 1;
  }
  std::string icon_dir = argc > 1 ? argv[1] : OTK_SOURCE_DIR "/testing/icons";
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  gallery::Gallery &g = gallery::build(icon_dir, [](const std::string &line) { std::printf("%s\n", line.c_str()); });
  trellik::set_signal_handler(SIGTERM, [&g](int) { g.frame->destroy(); });
  g.frame->set_destroy_interposer([](trellik::Frame &) { std::printf("destroyed\n"); });
  trellik::main_loop(*g.frame);
  return 0;
}
