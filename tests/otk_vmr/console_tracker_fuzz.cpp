// What the console tracker reads from other clients' windows, on any bytes:
// a WM_COMMAND value and a window name (the console's title), without a
// display. A command matches only when its last part is the console's
// program, and a title gives a view and user name within their lengths.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "OTKConsole.h"

namespace {

void check_command(OTKConsole &console, const uint8_t *data, size_t size) {
  std::string command;
  // Without a value (an empty input may come as a null pointer) there is no command.
  if (OTKConsole::commandFromProperty(data, size, 8, command) != (data != nullptr)) std::abort();
  if (data == nullptr) return;
  if (command.size() > size || command.find('\0') != std::string::npos) std::abort();
  for (int format : {16, 32})
    if (OTKConsole::commandFromProperty(data, size, format, command)) std::abort();
  if (console.matchXCommandProp(command.c_str(), OTKConsole::kCommandSeparator) != 0) return;
  const std::string match = console.pMatchWMCommandXPropString()->pString();
  const bool path = command.front() == OTKConsole::kCommandSeparator || command.front() == '.';
  const std::string program = path ? command.substr(command.rfind(OTKConsole::kCommandSeparator) + 1) : command;
  if (program != match || command.size() > OTKConsole::kMaxCommand) std::abort();
}

void check_title(OTKConsole &console, const std::string &title) {
  short position = 0;
  console.parseViewNameFromOTKTitle(title, nullptr, &position);
  if (position < 0 || (position > 0 && static_cast<std::size_t>(position) >= title.size())) std::abort();
  // A title without a view name would show a notice, which needs a display.
  if (position > 0 && static_cast<std::size_t>(position) + 1 < title.size()) {
    console.setCurrentViewNameFromOTKTitle(title);
    if (console.pCurrentOTKViewName()->length() > OTKConsole::kMaxViewName) std::abort();
  }
  console.setOTKUserNameFromOTKTitle(title);
  const std::string user = console.pOTKUserName()->pString();
  if (user.size() > OTKConsole::kMaxUserName) std::abort();
  if (!user.empty() && console.checkOTKUserNameWithTitle(user.c_str(), title) != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  OTKConsole console;
  check_command(console, data, size);
  // A window name arrives as a C string.
  const char *text = reinterpret_cast<const char *>(data);
  check_title(console, std::string(text, size > 0 ? strnlen(text, size) : 0));
  return 0;
}
