// One element buffer of the element builder, with the six flags that act
// as properties of the buffer but are never stored: they only feed the
// type-precedence rules.
#pragma once

#include <memory>
#include <string>

#include "otk_db.h"
#include "otkdb.h"

class elemBuf {
 public:
  // The flag names, in field order.
  static constexpr const char *kFlagNames[6] = {"Bridge",      "Router",
                                                "IPX_Terminal_Server", "IPX_Printer",
                                                "Novell_NMS_Console",  "Unixware"};

  elemBuf();

  // Reads and writes go to the run's otkDB on this buffer, except the
  // "Property" category of a flag name, which touches the flag.
  int get(const char *category, const char *name, DbFields &out, int &counter);
  int set(const char *category, const char *name, const DbFields &values);
  int setColor(int red, int green, int blue);

  // The "Name" property; empty when there is none.
  std::string getName();
  bool isName(const std::string &name) { return getName() == name; }
  // Sets the flags that the element type of a stored copy implies.
  void setFlagsFromType();

  char *buffer() { return buffer_.get(); }

 private:
  std::string *flag(const char *category, const char *name);

  std::unique_ptr<char[]> buffer_;
  std::string flags_[6];
};
