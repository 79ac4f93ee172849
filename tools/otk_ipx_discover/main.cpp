// otk_ipx_discover: discovery of NetWare and IPX networks.
#include <cstdlib>
#include <unistd.h>

#include "common/catalog.h"
#include "global.h"
#include "options.h"

int main(int argc, char **argv) {
  otk::set_locale_and_bind_domains();
  if (walkOptions(argc, argv, global, list) == OptionWalk::Usage) {
    usage();
    return EXIT_FAILURE;
  }
  if (!global.init()) return EXIT_FAILURE;
  // The windows are not part of this program yet; what their end would do
  // is done here: the console log file goes.
  ::unlink(global.logFileName);
  return EXIT_SUCCESS;
}
