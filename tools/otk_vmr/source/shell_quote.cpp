/*
 * Wraps text for the shell in one pass; empty input yields ''.
 */
#include "shell_quote.h"

std::string shell_quote(const std::string &text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return quoted;
}
