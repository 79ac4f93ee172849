// What is known of the running console: its frame, client window and view
// panes on the X display, and the user and current view from its title.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <string>

#include "OTKConsoleView.h"
#include "kw/kwdlist.h"

// Change mask of checkOTKConsoleProps and reinit.
constexpr int kConsolePaintResized = 0x004;
constexpr int kConsolePaintMoved = 0x008;
constexpr int kConsoleCanvasResized = 0x010;
constexpr int kConsolePanesChanged = 0x020;
constexpr int kConsoleTitleChanged = 0x040;
constexpr int kConsoleGone = 0x080;
constexpr int kConsoleFoundAgain = 0x100;

// Console init results.
constexpr int kConsoleFound = 0;
constexpr int kConsoleNotFound = 1;

class OTKConsole : public KWObject {
 public:
  // Longest title, view name and user name handled; a command longer than
  // kMaxCommand never matches; the WM_COMMAND property is read up to
  // kCommandPropertyUnits 32-bit units.
  static constexpr std::size_t kMaxTitle = 255;
  static constexpr std::size_t kMaxViewName = 67;
  static constexpr std::size_t kMaxUserName = 67;
  static constexpr std::size_t kMaxCommand = 512;
  static constexpr long kCommandPropertyUnits = 384;
  static constexpr char kCommandSeparator = '/';

  OTKConsole();
  OTKConsole(const OTKConsole &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKConsole &operator=(const OTKConsole &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  ~OTKConsole() override;
  void vCopyConstructor(const KWObject *source) override;
  // Snapshots and panes are copied, so that the copy owns its own.
  void memberwiseConstructorShared(const OTKConsole &other);

  int init(const char *user);
  int reinit(const char *user);
  int checkOTKConsoleProps();
  int setOTKConsoleFieldsFromOTKFrame(Display *display, unsigned long frame, unsigned long parent);
  // 1 when window is a console frame; title receives its WM_NAME ("" without one).
  int isOTKConsoleFrame(Display *display, unsigned long window, std::string &title);
  // The first string of a WM_COMMAND value of `items` units of `format`
  // bits; false when there is no value or it is not made of bytes.
  static bool commandFromProperty(const unsigned char *data, unsigned long items, int format,
                                  std::string &command);
  // 0 when command names the match string, else 1.
  int matchXCommandProp(const char *command, char separator);
  // view may be null when only the position is wanted; position may be null.
  // A view name that is asked for and comes out empty is reported.
  void parseViewNameFromOTKTitle(const std::string &title, std::string *view, short *position);
  void parseOTKUserNameFromOTKTitle(const std::string &title, std::string &user);
  int checkOTKUserNameWithTitle(const char *user, const std::string &title);
  void setCurrentViewNameFromOTKTitle(const std::string &title);
  void setOTKUserNameFromOTKTitle(const std::string &title);
  int checkOTKConsoleViews(OTKXWindow *recorded, OTKXWindow *live);
  void emptyWinInfo();
  static void deleteDList(KWDList *list);

  OTKXWindow *pOTKFrameWindow() const { return frame_.get(); }
  OTKXWindow *pOTKClientWindow() const { return client_.get(); }
  // Each takes the snapshot over.
  void pOTKFrameWindow(OTKXWindow *window) { frame_.reset(window); }
  void pOTKClientWindow(OTKXWindow *window) { client_.reset(window); }
  KWDList *pOTKConsoleViewDList() { return &views_; }
  KWText *pCurrentOTKViewName() { return &currentViewName_; }
  KWText *pOTKUserName() { return &userName_; }
  KWText *pMatchWMCommandXPropString() { return &matchCommand_; }

 private:
  int checkPass();
  int checkPanes();
  void recordPanes(Display *display, const OTKXWindow &client);
  void recordPane(Display *display, const OTKXWindow &client, std::size_t first);

  std::unique_ptr<OTKXWindow> frame_;
  std::unique_ptr<OTKXWindow> client_;
  KWDList views_;
  KWText currentViewName_;
  KWText userName_;
  KWText matchCommand_;
};

OTKConsole *OTKConsoleCastDown(KWObject *object);
