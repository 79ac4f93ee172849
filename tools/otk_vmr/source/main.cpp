// otk_vmr, the layout assistant: lays out console views, keeps an overview
// and prints them.
#include <memory>

#include "OTKMain.h"

int main(int argc, char **argv) {
  auto context = std::make_unique<OTKMain>();
  return context->run(argc, argv);
}
