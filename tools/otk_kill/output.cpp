/*
 * Each printing function first looks its text up in the messages catalogue, so callers pass the
 * untranslated constant; dgettext hands that same text back when it finds no translation.
 */
#include "output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <libintl.h>

#include "common/catalog.h"
#include "kill_messages.h"

namespace otk_kill {

namespace {

const char *translated(const char *format) { return dgettext(otk::kMessagesDomain, format); }

}  // namespace

// fputs does no formatting, so a percent sign in such a text comes out as it stands.
void say_text(const char *text) { std::fputs(translated(text), stdout); }

void say(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(translated(format), args);
  va_end(args);
}

void say_on_stderr(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, translated(format), args);
  va_end(args);
}

void say_system_error(const char *what) { std::perror(what); }

void usage(int exit_code) {
  for (const char *line : kUsageLines) say_text(line);
  std::exit(exit_code);
}

}  // namespace otk_kill
