/*
 * Opens a schema file, hands the parser a function that reads it byte by byte, and checks at the
 * end that standard output was written. The open file is shared through one static pointer, which
 * db_load sets around the parse and db_stdio_getchar reads, so a nested db_load would lose the
 * outer file.
 */
#include "otk_parser/schema_files.h"

#include "otk_parser/reader_messages.h"
#include "otk_parser/schema_codes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace schema {
namespace {

struct FileCloser {
  void operator()(FILE *file) const { fclose(file); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

FILE *open_schema = nullptr;

// A folder opens for reading but holds no text to parse.
bool is_folder(FILE *file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

const char *basename(const char *path) {
  const char *slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

bool is_sccs_path(const char *path) { return std::strcmp(basename(path), "SCCS") == 0; }

int db_load(const char *path, SchemaParse parse) {
  UniqueFile file(fopen(path, "r"));
  if (!file || is_folder(file.get())) return kParseCannotOpen;
  open_schema = file.get();
  int result = parse(db_stdio_getchar);
  // Cleared before the file closes on return, so a later db_stdio_getchar yields -1 instead of
  // using a closed FILE.
  open_schema = nullptr;
  // A read that failed part of the way ended the input early.
  return ferror(file.get()) ? result + kParseCannotOpen : result;
}

int db_stdio_getchar() {
  if (!open_schema) return -1;
  int c = getc_unlocked(open_schema);
  return c == EOF ? -1 : c;
}

bool finish_output(const char *program) {
  // The flush comes first because buffered text may fail only when written; ferror then catches
  // failures from earlier writes.
  if (fflush(stdout) == 0 && !ferror(stdout)) return true;
  std::fprintf(stderr, kOutputWriteFailed, program, std::strerror(errno));
  return false;
}

}  // namespace schema
