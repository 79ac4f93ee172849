// vmr_parser: copies agent schema files to standard output, adding the
// layout group field to every record that lacks it.  The exit status says
// whether any field was added.
#include "otk_parser/schema_codes.h"
#include "otk_parser/schema_files.h"
#include "otk_vmr/parser/inserter.h"
#include "otk_vmr/parser/layout_field.h"

namespace {

// A folder named SCCS, or a file that cannot be opened, is skipped in
// silence; errors show only as the reader's messages in the copy.
void process_file(const char *path) {
  if (schema::is_sccs_path(path)) return;
  schema::db_load(path, inserter::dbparse_schema);
}

void do_parse(int count, char **paths) {
  for (int i = 0; i < count; ++i) process_file(paths[i]);
}

}  // namespace

int main(int argc, char **argv) {
  layout_field::install();
  do_parse(argc - 1, argv + 1);
  if (!schema::finish_output("vmr_parser")) return schema::kOutputFailed;
  return layout_field::exitCode();
}
