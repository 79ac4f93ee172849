// How the library's calls record their failures in tavix_error.
#pragma once

#include <string>

namespace tavix {

// The fixed text of one of the library's own error codes; for a code an agent
// sent back, a text that names it.
std::string error_code_text(int code);

// Records a failure: its code, and a text made of the code's text and `detail`.
void set_error(int code, const std::string &detail, int rpc_status = 0, int system_errno = 0);

// Traces one line on standard error when tavix_debug is above 0.
void trace(const std::string &line);

}  // namespace tavix
