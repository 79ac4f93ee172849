// The export reader: its scanner (token codes in the grammar) and its entry.
#pragma once

#include <cstdio>

int ipxlex(void);
void ipxrestart(FILE *input);
int ipxlex_destroy(void);

inline constexpr int kParseAccepted = 0;
inline constexpr int kParseGaveUp = 1;

// Parses one whole reply from `stream`: 0 accepted, 1 given up.
int parseExportStream(FILE *stream);

// Runs the scanner and the grammar over the saved agent reply at `path`,
// creating it empty when it is missing; -1 when there is no path or the
// file cannot be opened or created, else the parse's result (0 accepted, 1
// given up: the reply could not be read to its end). The agent's address and
// the generation do not change how the reply is read.
int startIpxParser(const char *address, const char *generation, const char *path);
