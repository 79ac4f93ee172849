// A console line of the discovery run: formatted first, then the finished
// text goes through GlobalVars::put (which looks it up in the catalogue).
#pragma once

void PutConsoleLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
