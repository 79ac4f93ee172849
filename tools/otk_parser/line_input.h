// Character input of the schema reader: whole lines taken from the
// character source into the line buffer and echoed, then handed out one
// character at a time, with one pushed-back character.
#pragma once

namespace schema {

// The next byte of the input (0 to 255), or -1 at its end.
using CharacterSource = int (*)();

// Consulted for every byte taken from the source, before it is echoed;
// literal is true inside a comment or a quoted string.  A text returned is
// written just before the byte.
using InsertHook = const char *(*)(int c, bool literal);

// Installs the hook for all later parses (null: none).
void set_insert_hook(InsertHook hook);

// Starts reading a new input: empty buffer, nothing pushed back.
void reset_line_input(CharacterSource source);

// The next character, or -1 once the input has ended (the end's line feed is
// printed once).
int mygetchar();
// Gives one character back to mygetchar.
void myungetchar(int c);

}  // namespace schema
