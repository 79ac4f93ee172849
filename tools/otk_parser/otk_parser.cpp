// otk_parser: checks agent schema files, echoing each line it reads and
// tracing each construct it recognises.
#include "common/catalog.h"
#include "otk_parser/checker.h"
#include "otk_parser/message_format.h"
#include "otk_parser/otk_parser_messages.h"
#include "otk_parser/schema_codes.h"
#include "otk_parser/schema_files.h"

#include <cstdio>

using namespace otk_parser_messages;

namespace {

const char *message(const char *text) { return schema::checked_translation(otk::kMessagesDomain, text); }

// True when the file parsed without error (or was skipped).
bool process_file(const char *path) {
  std::printf(message(kParsing), path);
  if (schema::is_sccs_path(path)) {
    std::printf("%s", message(kSkippingSccs));
    return true;
  }
  int result = schema::db_load(path, checker::dbparse_schema);
  if (result == schema::kParseClean) return true;
  std::printf(message(kParsingError), path, result);
  return false;
}

bool do_parse(int count, char **paths) {
  bool all_clean = true;
  for (int i = 0; i < count; ++i) all_clean = process_file(paths[i]) && all_clean;
  return all_clean;
}

}  // namespace

int main(int argc, char **argv) {
  otk::set_locale_and_bind_domains();
  bool all_clean = do_parse(argc - 1, argv + 1);
  if (!schema::finish_output("otk_parser")) return schema::kOutputFailed;
  return all_clean ? schema::kCheckerAllClean : schema::kCheckerSomeErrors;
}
