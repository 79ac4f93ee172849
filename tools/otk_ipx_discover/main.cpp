// otk_ipx_discover: discovery of NetWare and IPX networks.
#include <cstdlib>

#include "common/catalog.h"
#include "global.h"
#include "options.h"
#include "trellik_main.h"

int main(int argc, char **argv) {
  // Comes before the options are walked, because the usage lines are looked up in the message
  // catalogues.
  otk::set_locale_and_bind_domains();
  if (walkOptions(argc, argv, global, list) == OptionWalk::Usage) {
    usage();
    return EXIT_FAILURE;
  }
  if (!global.init()) return EXIT_FAILURE;
  return trellik_main(argc, argv);
}
