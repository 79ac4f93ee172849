// Texts the schema reader prints, byte for byte.  The checker variant looks
// the first three up in the messages catalogue; the others stand as they are.
#pragma once

namespace schema {

inline constexpr const char *kLinePrefix = "Line %3d: ";
inline constexpr const char *kInvalidLength = "invalid string or octet length";
inline constexpr const char *kTokenTrace = "\tTOKEN: \"%s\"\n";
inline constexpr const char *kSyntaxError = "syntax error";
inline constexpr const char *kStackOverflow = "yacc stack overflow";

// What the generated parser passes to its error routine when its stack
// cannot grow any further.
inline constexpr const char *kParserExhausted = "memory exhausted";

// Said by either schema program on standard error when its output could
// not be written (program name, reason).
inline constexpr const char *kOutputWriteFailed = "%s: cannot write standard output: %s\n";

}  // namespace schema
