/*
 * Keeps the library's last error, one for the whole process: set_error writes the numbers and the
 * matching text together, then traces them when tavix_debug is above 0. A later error replaces the
 * earlier one, and success does not clear it.
 */
#include "error_state.h"

#include <cstdio>
#include <tavix.h>

TavixError tavix_error;
int tavix_debug = 0;

namespace {

struct CodeText {
  int code;
  const char *text;
};

constexpr CodeText kCodeTexts[] = {
    {TAVIX_OK, "no error"},
    {TAVIX_NO_MEMORY, "out of memory"},
    {TAVIX_UNKNOWN_HOST, "unknown host"},
    {TAVIX_NOT_REGISTERED, "the agent's program is not registered"},
    {TAVIX_TIMED_OUT, "the call timed out"},
    {TAVIX_CANNOT_REACH, "cannot reach the agent"},
    {TAVIX_VERSION_MISMATCH, "the agent does not serve this version"},
    {TAVIX_BAD_ARGUMENT, "bad argument"},
    {TAVIX_RPC_FAILURE, "the RPC call failed"},
    {TAVIX_NOT_THIS_HOST, "not this host"},
    {TAVIX_NO_MESSAGE, "no event message is being delivered"},
    {TAVIX_DATABASE_FAILURE, "the management database failed"},
    {TAVIX_NO_SUCH_PROCEDURE, "the agent has no such procedure"},
    {TAVIX_NO_SUCH_REQUEST, "the agent has no such request"},
};

// A local static, so the text is built on first use, even by another file's static initialiser.
std::string &error_text() {
  static std::string text = "no error";
  return text;
}

}  // namespace

namespace tavix {

std::string error_code_text(int code) {
  for (const CodeText &entry : kCodeTexts)
    if (entry.code == code) return entry.text;
  // An agent's status passed on as a code may be outside the table; it is then shown by number.
  return "the agent answered with error " + std::to_string(code);
}

void set_error(int code, const std::string &detail, int rpc_status, int system_errno) {
  tavix_error.code = code;
  tavix_error.rpc_status = rpc_status;
  tavix_error.system_errno = system_errno;
  // TAVIX_UNKNOWN_HOST with the detail "alpha" reads "unknown host (alpha)".
  error_text() = detail.empty() ? error_code_text(code) : error_code_text(code) + " (" + detail + ")";
  trace("error " + std::to_string(code) + ": " + error_text());
}

void trace(const std::string &line) {
  if (tavix_debug > 0) std::fprintf(stderr, "tavix: %s\n", line.c_str());
}

}  // namespace tavix

// The pointer is good until the next set_error changes the text.
const char *tavix_sperror() { return error_text().c_str(); }
