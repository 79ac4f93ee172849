// The run step that the grammar calls after every top-level statement and
// every group. Turning the step's objects into chains, nodes and database
// elements comes with the run driver; until then a step ends, as every step
// does, by destroying the records it was given.
#include "export_actions.h"
#include "oix.h"

extern "C" int process(void) {
  oix_list.clear();
  return 0;
}
