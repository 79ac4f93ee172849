#include "export_reader.h"

#include <cstdio>
#include <fcntl.h>

#include "common/safe_file.h"
#include "messages.h"

int startIpxParser(const char *, const char *, const char *path) {
  if (path == nullptr || path[0] == '\0') return -1;
  otk::UniqueFd file(::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!file.valid()) return -1;
  FILE *stream = std::fopen(path, "r");
  if (stream == nullptr) {
    std::fprintf(stderr, ipx::text::kUnableToOpenFile, path);
    return kParseGaveUp;
  }
  const int result = parseExportStream(stream);
  std::fclose(stream);
  return result;
}
