// The configuration of one export agent: the element of the window's server
// list and, byte for byte, the record of the server pipe.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

struct Server {
  char name[20];
  char ip[20];
  char passwd[20];
  char confirm[20];
  int dateFormat;
  char startDate[20];
  char stopDate[20];
  char startTime[20];
  char stopTime[20];
  char period[20];
  char tag[24];
};

// The pipe carries these records between two processes of this program, so
// the layout is fixed to the byte.
static_assert(sizeof(Server) == 208);
static_assert(offsetof(Server, name) == 0);
static_assert(offsetof(Server, ip) == 20);
static_assert(offsetof(Server, passwd) == 40);
static_assert(offsetof(Server, confirm) == 60);
static_assert(offsetof(Server, dateFormat) == 80);
static_assert(offsetof(Server, startDate) == 84);
static_assert(offsetof(Server, stopDate) == 104);
static_assert(offsetof(Server, startTime) == 124);
static_assert(offsetof(Server, stopTime) == 144);
static_assert(offsetof(Server, period) == 164);
static_assert(offsetof(Server, tag) == 184);

// Copies `text` into a record field of `width` bytes when it fits with its
// NUL; a longer text is refused and the field is left as it was.
bool copyServerField(char *field, std::size_t width, const char *text);

// A record field as text: up to its NUL, never past its width.
template <std::size_t Width>
std::string serverFieldText(const char (&field)[Width]) {
  return std::string(field, strnlen(field, Width));
}
