// The schema language scanner: words, quoted strings, single-character
// tokens and comments, read through mygetchar.
#pragma once

#include <string_view>

namespace schema {

// The text of the token read last (a single-character token's own
// character, nothing at the end of the input).
std::string_view current_word();
const char *current_word_text();

// The next token (reserved_words.h), without the token trace.
int yylexreal();

// The next token, as each grammar's yylex hands it on; prints the token
// trace when a DEBUG statement asked for it.
int next_token();

}  // namespace schema
