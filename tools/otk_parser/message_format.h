// Catalogue look-up of printf formats that keeps a bad translation from
// changing what the format reads from its arguments.
#pragma once

#include <string_view>

namespace schema {

// True when both formats take the same conversions in the same order
// (flags, widths and precisions may differ; "*" and "%n" are never taken).
bool same_conversions(std::string_view original, std::string_view translated);

// The translation of format in domain when it takes the same arguments,
// otherwise format itself.  Format must be a text that lives as long as the
// program (one of its own literals).
const char *checked_translation(const char *domain, const char *format);

}  // namespace schema
