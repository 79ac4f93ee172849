// Printing otk_kill's messages: formats are looked up in the messages
// catalogue and then filled in only with the arguments the original takes.
#pragma once

namespace otk_kill {

// A text that takes no arguments, printed as it stands.
void say_text(const char *text);
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
void say_on_stderr(const char *format, ...) __attribute__((format(printf, 1, 2)));
// perror-like: `what`, then the system's text for errno, on standard error.
void say_system_error(const char *what);

// Prints the usage lines and exits with `exit_code`.
[[noreturn]] void usage(int exit_code);

}  // namespace otk_kill
