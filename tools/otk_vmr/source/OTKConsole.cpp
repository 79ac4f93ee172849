#include "OTKConsole.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"
#include "x_error_handlers.h"

namespace {

constexpr const char *kDefaultMatchCommand = "otk";
// Children of the client are taken in groups of this size: a canvas and up to two scroll bars. It
// also serves in recordPane as the index meaning that no canvas was found.
constexpr std::size_t kPaneWindows = 3;

struct XFreeDeleter {
  void operator()(void *data) const {
    if (data) XFree(data);
  }
};

// Copies the list so that Xlib's array can be freed here. A failed query gives an empty list,
// which callers simply walk past.
std::vector<Window> children_of(Display *display, Window window) {
  Window root = 0, parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  return std::vector<Window>(children, children + count);
}

// The first string of the window's WM_COMMAND; false when it has none.
bool first_command_string(Display *display, Window window, std::string &command) {
  Atom wm_command = XInternAtom(display, "WM_COMMAND", True);
  if (wm_command == None) return false;
  int count = 0;
  std::unique_ptr<Atom, XFreeDeleter> properties(XListProperties(display, window, &count));
  for (int i = 0; i < count; ++i) {
    if (properties.get()[i] != wm_command) continue;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    int status = XGetWindowProperty(display, window, wm_command, 0, OTKConsole::kCommandPropertyUnits, False,
                                    AnyPropertyType, &type, &format, &items, &after, &data);
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    return status == Success && OTKConsole::commandFromProperty(data, items, format, command);
  }
  return false;
}

}  // namespace

OTKConsole::OTKConsole() : matchCommand_(kDefaultMatchCommand) {}

OTKConsole::~OTKConsole() { emptyWinInfo(); }

void OTKConsole::vCopyConstructor(const KWObject *source) {
  // A source of another type, or null, changes nothing.
  if (const auto *console = dynamic_cast<const OTKConsole *>(source)) *this = *console;
}

// Makes a deep copy with its own window and view objects. The other console must not be this one,
// because the first step drops the windows that are about to be copied.
void OTKConsole::memberwiseConstructorShared(const OTKConsole &other) {
  emptyWinInfo();
  if (other.frame_) frame_ = std::make_unique<OTKXWindow>(*other.frame_);
  if (other.client_) client_ = std::make_unique<OTKXWindow>(*other.client_);
  for (KWObject *view : other.views_) views_.append(new OTKConsoleView(*OTKConsoleViewCastDown(view)));
  currentViewName_ = other.currentViewName_;
  userName_ = other.userName_;
  matchCommand_ = other.matchCommand_;
}

// Searches children and grandchildren of the root's top-level windows. A frame naming the user
// wins at once; otherwise the first frame met is used. If frames for "bob" and "amy" are met in
// that order, "amy" gets the second, while "eve" or a null user gets the first.
int OTKConsole::init(const char *user) {
  if (!trellik::has_display()) return kConsoleNotFound;
  Display *display = trellik::display();
  Window found = 0, found_in = 0;
  {
    // A window can be destroyed between being listed and being queried, and Xlib's default handler
    // ends the program on such an error, hence the guard around the search.
    SilentXErrors silent;
    std::string title;
    // Takes a console frame met in the search; true when it names the user,
    // which ends the search.
    auto take = [&](Window window, Window parent) {
      // Uses the title left by the isOTKConsoleFrame call just before, so take must directly
      // follow a successful test.
      bool named = checkOTKUserNameWithTitle(user, title) == 1;
      if (named || !found) {
        found = window;
        found_in = parent;
      }
      return named;
    };
    bool done = false;
    for (Window top : children_of(display, DefaultRootWindow(display))) {
      for (Window child : children_of(display, top)) {
        if (isOTKConsoleFrame(display, child, title)) {
          done = take(child, top);
        } else {
          for (Window grandchild : children_of(display, child))
            if (isOTKConsoleFrame(display, grandchild, title) && (done = take(grandchild, child))) break;
        }
        if (done) break;
      }
      if (done) break;
    }
  }
  if (!found) return kConsoleNotFound;
  setOTKConsoleFieldsFromOTKFrame(display, found, found_in);
  return kConsoleFound;
}

// Returns the change mask while the frame exists. Once it is gone, a new search decides between
// kConsoleFoundAgain and kConsoleGone.
int OTKConsole::reinit(const char *user) {
  int mask = checkOTKConsoleProps();
  if (!(mask & kConsoleGone)) return mask;
  return init(user) == kConsoleFound ? kConsoleFoundAgain : kConsoleGone;
}

int OTKConsole::checkOTKConsoleProps() {
  if (!frame_ || !frame_->exist()) {
    emptyWinInfo();
    return kConsoleGone;
  }
  int mask = checkPass();
  // A pass that found changes is followed by one more, which picks up changes made meanwhile; the
  // flags of both are merged. No second pass may follow kConsoleGone, since frame_ has been
  // released by then.
  if (mask == 0 || (mask & kConsoleGone)) return mask;
  return mask | checkPass();
}

int OTKConsole::checkPass() {
  OTKXWindow live;
  // The frame may vanish after the exist() test, so a failed read here is treated as gone too.
  if (live.init(frame_->display(), frame_->xid(), frame_->xidParent()) != 0) {
    emptyWinInfo();
    return kConsoleGone;
  }
  int mask = 0;
  if (std::strcmp(live.pWindowName()->pString(), frame_->pWindowName()->pString()) != 0) {
    mask |= kConsoleTitleChanged;
    *frame_->pWindowName() = *live.pWindowName();
    // The view name is derived from the title, so both are refreshed together; otherwise the next
    // pass would report the same title change again.
    setCurrentViewNameFromOTKTitle(live.pWindowName()->pString());
  }
  // With no client recorded there are no panes to compare, and the title result stands alone.
  if (!client_) return mask;
  OTKXWindow live_client;
  // The frame is still there, so losing the client counts as changed panes rather than a lost
  // console; a title change already found is kept.
  if (live_client.init(client_->display(), client_->xid(), client_->xidParent()) != 0) return mask | kConsolePanesChanged;
  client_->diff(&live_client);
  mask |= checkOTKConsoleViews(client_.get(), &live_client);
  // Once the set of panes differs, comparing sizes against the old records would be meaningless.
  if (mask & kConsolePanesChanged) return mask;
  return mask | checkPanes();
}

// Compares canvas and paint windows with their live state. A missing one sets kConsolePanesChanged
// and moves on to the next view, so flags from several views can add up.
int OTKConsole::checkPanes() {
  int mask = 0;
  for (KWObject *object : views_) {
    OTKConsoleView *view = OTKConsoleViewCastDown(object);
    OTKXWindow *canvas = view->pOTKCanvasWindow();
    OTKXWindow live;
    if (!canvas || live.init(canvas->display(), canvas->xid(), canvas->xidParent()) != 0) {
      mask |= kConsolePanesChanged;
      continue;
    }
    if (canvas->diff(&live) & OTKXWindow::kSizeDiffers) mask |= kConsoleCanvasResized;
    OTKXWindow *paint = view->pOTKPaintWindow();
    OTKXWindow live_paint;
    if (!paint || live_paint.init(paint->display(), paint->xid(), paint->xidParent()) != 0) {
      mask |= kConsolePanesChanged;
      continue;
    }
    int changed = paint->diff(&live_paint);
    // A resize hides a move: a paint window that did both is reported as resized.
    if (changed & OTKXWindow::kSizeDiffers) mask |= kConsolePaintResized;
    else if (changed & OTKXWindow::kPositionDiffers) mask |= kConsolePaintMoved;
  }
  return mask;
}

// Checks structure alone: the client's child count and whether the recorded canvas and paint
// windows still exist. Sizes are left to checkPanes.
int OTKConsole::checkOTKConsoleViews(OTKXWindow *recorded, OTKXWindow *live) {
  if (recorded->numChildren() != live->numChildren()) return kConsolePanesChanged;
  for (KWObject *object : views_) {
    OTKConsoleView *view = OTKConsoleViewCastDown(object);
    if (!view->pOTKCanvasWindow() || !view->pOTKCanvasWindow()->exist()) return kConsolePanesChanged;
    if (!view->pOTKPaintWindow() || !view->pOTKPaintWindow()->exist()) return kConsolePanesChanged;
  }
  return 0;
}

int OTKConsole::setOTKConsoleFieldsFromOTKFrame(Display *display, unsigned long frame, unsigned long parent) {
  auto *frame_window = new (std::nothrow) OTKXWindow;
  if (!frame_window) return kVmrNoResource;
  frame_window->init(display, frame, parent);
  frame_.reset(frame_window);
  setCurrentViewNameFromOTKTitle(frame_->pWindowName()->pString());
  setOTKUserNameFromOTKTitle(frame_->pWindowName()->pString());

  std::unique_ptr<OTKXWindow> client;
  for (unsigned long child : frame_->pChildren()) {
    auto candidate = std::make_unique<OTKXWindow>();
    // The client is the first child that can be read and has at least two children of its own; the
    // remaining children are not looked at.
    if (candidate->init(display, child, frame) == 0 && candidate->numChildren() >= 2) {
      client = std::move(candidate);
      break;
    }
  }
  if (!client) return kVmrOk;
  client_ = std::move(client);
  // Old views must go before recordPanes, which appends to the list.
  deleteDList(&views_);
  recordPanes(display, *client_);
  return kVmrOk;
}

void OTKConsole::recordPanes(Display *display, const OTKXWindow &client) {
  // With seven children the groups start at 0, 3 and 6, and the last holds a single window.
  for (std::size_t first = 0; first < client.pChildren().size(); first += kPaneWindows)
    recordPane(display, client, first);
}

// Builds one view from a group of up to three windows. The canvas is the first with a child, and
// that child becomes the paint window; the others are scroll bars.
void OTKConsole::recordPane(Display *display, const OTKXWindow &client, std::size_t first) {
  std::vector<std::unique_ptr<OTKXWindow>> windows;
  std::size_t canvas_index = kPaneWindows;
  for (std::size_t i = first; i < client.pChildren().size() && i < first + kPaneWindows; ++i) {
    auto window = std::make_unique<OTKXWindow>();
    window->init(display, client.pChildren()[i], client.xid());
    // The sentinel test keeps the first match. Child counts of 0, 1 and 0 give index 1, so window
    // 0 is later reported as a scroll bar met before the canvas.
    if (canvas_index == kPaneWindows && window->numChildren() >= 1) canvas_index = windows.size();
    windows.push_back(std::move(window));
  }
  auto *view = new OTKConsoleView;
  views_.append(view);
  OTKXWindow *canvas = canvas_index < windows.size() ? windows[canvas_index].get() : nullptr;
  if (canvas) {
    auto paint = std::make_unique<OTKXWindow>();
    paint->init(display, canvas->pChildren().front(), canvas->xid());
    view->pOTKPaintWindow(paint.release());
  }
  // Scroll bars met before the canvas are still sorted against it; with no
  // canvas at all the first is taken as horizontal, the second as vertical.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (i == canvas_index) continue;
    if (canvas && i < canvas_index) std::fputs(vmr_message(kMsgScrollBeforeCanvas), stderr);
    // A bar whose top is level with the canvas stands beside it and is vertical; one at another
    // height is horizontal.
    bool vertical = canvas ? windows[i]->yRelative() == canvas->yRelative() : view->pOTKHScrollWindow() != nullptr;
    if (vertical) view->pOTKVScrollWindow(windows[i].release());
    else view->pOTKHScrollWindow(windows[i].release());
  }
  if (canvas) view->pOTKCanvasWindow(windows[canvas_index].release());
}

// Needs both a window name and a matching command. The title is set as soon as the name is read,
// so it can be filled even when the result is 0.
int OTKConsole::isOTKConsoleFrame(Display *display, unsigned long window, std::string &title) {
  title.clear();
  char *name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return 0;
  title = name;
  XFree(name);
  std::string command;
  if (!first_command_string(display, window, command)) return 0;
  return matchXCommandProp(command.c_str(), kCommandSeparator) == 0 ? 1 : 0;
}

bool OTKConsole::commandFromProperty(const unsigned char *data, unsigned long items, int format,
                                     std::string &command) {
  if (!data || format != 8) return false;
  command.assign(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), items));
  return true;
}

// Returns 0 for a match and 1 otherwise, like a comparison. A directory is stripped only from text
// starting with the separator or a dot: with "/" as separator, "/opt/bin/otk" has its last one at
// 8 and becomes "otk", while "bin/otk" stays whole and fails to match "otk".
int OTKConsole::matchXCommandProp(const char *command, char separator) {
  std::string text = command ? command : "";
  std::string match = matchCommand_.pString();
  if (text.size() > kMaxCommand || text.size() < match.size()) return 1;
  if (!text.empty() && (text.front() == separator || text.front() == '.')) {
    std::size_t last = text.rfind(separator);
    if (last == std::string::npos) {
      std::fputs(vmr_message(kMsgNoDirectoryInCommand), stderr);
      return 1;
    }
    text.erase(0, last + 1);
  }
  return text == match ? 0 : 1;
}

// Splits at the last colon followed by a space, so earlier ones belong to the part before the view
// name. In "otk (amy): main" the space is at 10 and the view is "main". Position 0 means no
// separator, which is unambiguous because a match needs a colon before it. Passing a null view
// asks for the position alone and skips the messages.
void OTKConsole::parseViewNameFromOTKTitle(const std::string &title, std::string *view, short *position) {
  std::size_t space = 0;
  for (std::size_t i = title.size(); i-- > 1;) {
    if (title[i] == ' ' && title[i - 1] == ':') {
      space = i;
      break;
    }
  }
  if (position) *position = static_cast<short>(space);
  if (!view) return;
  view->assign(space ? title.substr(space + 1) : "");
  // A title or view name too long to keep whole is refused: cut, it would name another view.
  if (title.size() > kMaxTitle || view->size() > kMaxViewName) {
    std::fprintf(stderr, vmr_message(kMsgViewNameTooLong), view->c_str());
    view->clear();
    return;
  }
  if (!view->empty()) return;
  std::fputs(vmr_message(kMsgViewNameEmpty), stderr);
  show_notice(0, kVMRM106E, vmr_message(kNoticeNoViewName), nullptr);
}

// Takes the text in the parentheses that close just before the colon. In "otk (amy): main" the
// head is "otk (amy)", its "(" is at 4, and three characters from 5 give "amy". The user stays
// empty when the form does not fit.
void OTKConsole::parseOTKUserNameFromOTKTitle(const std::string &title, std::string &user) {
  user.clear();
  short space = 0;
  parseViewNameFromOTKTitle(title, nullptr, &space);
  if (space == 0) return;
  std::string head = title.substr(0, space - 1);
  if (head.empty() || head.back() != ')') return;
  std::size_t open = head.rfind('(');
  if (open == std::string::npos) {
    std::fputs(vmr_message(kMsgNoUserInTitle), stderr);
    return;
  }
  std::string name = head.substr(open + 1, head.size() - open - 2);
  // An overlong name is dropped rather than cut, so it cannot match another user by its beginning.
  if (name.size() <= kMaxUserName) user = name;
}

int OTKConsole::checkOTKUserNameWithTitle(const char *user, const std::string &title) {
  std::string named;
  parseOTKUserNameFromOTKTitle(title, named);
  // A title without a user matches nobody, not even an empty user name.
  return user && !named.empty() && named == user ? 1 : 0;
}

void OTKConsole::setCurrentViewNameFromOTKTitle(const std::string &title) {
  std::string view;
  parseViewNameFromOTKTitle(title, &view, nullptr);
  // A refused or absent view name is stored as empty, replacing the previous one.
  currentViewName_.pString(view.c_str());
}

void OTKConsole::setOTKUserNameFromOTKTitle(const std::string &title) {
  std::string user;
  parseOTKUserNameFromOTKTitle(title, user);
  userName_.pString(user.c_str());
}

// Drops the recorded windows but keeps the view name, user name and match command, so a later
// search still tests against the same command.
void OTKConsole::emptyWinInfo() {
  frame_.reset();
  client_.reset();
  deleteDList(&views_);
}

void OTKConsole::deleteDList(KWDList *list) { list->deleteAllFromDList(); }

OTKConsole *OTKConsoleCastDown(KWObject *object) { return dynamic_cast<OTKConsole *>(object); }
