// console_window: a stand-in for the platform's console on an X display, for
// the layout assistant's tests and the demo. It builds the window tree the
// layout assistant looks for:
//
//   top-level window
//     frame (WM_NAME "...(user): view", WM_COMMAND)
//       menu bar (one child: never taken as the client window)
//       client window
//         per pane: canvas (its child: the paint window), horizontal and
//         vertical scroll bar
//
// and then obeys one command a line on standard input, answering "ok" (or
// "error") on standard output once the X server has the change:
//   title TEXT          new frame title
//   scroll DX DY        move the first pane's paint window by -DX, -DY
//   paint W H           resize the first pane's paint window
//   canvas W H          resize the first pane's canvas
//   window              add a window to the client (its child count changes)
//   quit                destroy the windows and exit
// End of input or SIGTERM also closes the console.
//
// Usage: console_window [-command NAME] [-title TEXT] [-panes N] [-width W -height H]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCanvasWidth = 600;
constexpr int kCanvasHeight = 400;
constexpr int kPaintWidth = 2000;
constexpr int kPaintHeight = 1500;
constexpr int kScrollThickness = 16;
constexpr int kMenuBarHeight = 24;
constexpr int kPollMilliseconds = 100;
// Greys that tell the parts apart on screen: menu bar, scroll bars, canvas.
constexpr unsigned long kMenuGrey = 0xd0d0d0;
constexpr unsigned long kScrollGrey = 0xa0a0a0;
constexpr unsigned long kCanvasGrey = 0x808080;

volatile sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

struct Options {
  std::string command = "otk";
  std::string title = "Console (nobody): Home";
  int panes = 1;
  int width = kCanvasWidth + kScrollThickness;
  int height = kCanvasHeight + kScrollThickness + kMenuBarHeight;
};

bool parse_options(int argc, char **argv, Options &options) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    std::string name = argv[i];
    const char *value = argv[i + 1];
    if (name == "-command") options.command = value;
    else if (name == "-title") options.title = value;
    else if (name == "-panes") options.panes = std::atoi(value);
    else if (name == "-width") options.width = std::atoi(value);
    else if (name == "-height") options.height = std::atoi(value);
    else return false;
  }
  return options.panes >= 1 && options.width > 0 && options.height > 0;
}

struct DisplayCloser {
  void operator()(Display *display) const { XCloseDisplay(display); }
};

struct Pane {
  Window canvas;
  Window paint;
  int paint_x = 0;
  int paint_y = 0;
};

class Console {
 public:
  Console(Display *display, const Options &options) : display_(display) {
    Window root = DefaultRootWindow(display_);
    unsigned long white = WhitePixel(display_, DefaultScreen(display_));
    top_ = XCreateSimpleWindow(display_, root, 0, 0, options.width, options.height, 0, 0, white);
    frame_ = XCreateSimpleWindow(display_, top_, 0, 0, options.width, options.height, 0, 0, white);
    XStoreName(display_, frame_, options.title.c_str());
    char *command[] = {const_cast<char *>(options.command.c_str()), const_cast<char *>("-console")};
    XSetCommand(display_, frame_, command, 2);
    Window menu = XCreateSimpleWindow(display_, frame_, 0, 0, options.width, kMenuBarHeight, 0, 0, kMenuGrey);
    XCreateSimpleWindow(display_, menu, 0, 0, 60, kMenuBarHeight, 1, 0, kMenuGrey);
    client_ = XCreateSimpleWindow(display_, frame_, 0, kMenuBarHeight, options.width,
                                  options.height - kMenuBarHeight, 0, 0, white);
    for (int i = 0; i < options.panes; ++i) add_pane(i * (kCanvasHeight + kScrollThickness));
    XMapSubwindows(display_, menu);
    XMapSubwindows(display_, client_);
    XMapSubwindows(display_, frame_);
    XMapWindow(display_, frame_);
    XMapWindow(display_, top_);
    XSync(display_, False);
  }

  ~Console() {
    XDestroyWindow(display_, top_);
    XSync(display_, False);
  }

  bool obey(const std::string &line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    Pane &pane = panes_.front();
    if (verb == "title") {
      std::string title = line.size() > 6 ? line.substr(6) : "";
      XStoreName(display_, frame_, title.c_str());
    } else if (verb == "scroll") {
      int dx = 0, dy = 0;
      if (!(in >> dx >> dy)) return false;
      pane.paint_x -= dx;
      pane.paint_y -= dy;
      XMoveWindow(display_, pane.paint, pane.paint_x, pane.paint_y);
    } else if (verb == "paint" || verb == "canvas") {
      int width = 0, height = 0;
      if (!(in >> width >> height) || width <= 0 || height <= 0) return false;
      XResizeWindow(display_, verb == "paint" ? pane.paint : pane.canvas, width, height);
    } else if (verb == "window") {
      XMapWindow(display_, XCreateSimpleWindow(display_, client_, 0, 0, 10, 10, 0, 0, 0));
    } else {
      return false;
    }
    XSync(display_, False);
    return true;
  }

 private:
  void add_pane(int top) {
    unsigned long white = WhitePixel(display_, DefaultScreen(display_));
    Pane pane;
    pane.canvas = XCreateSimpleWindow(display_, client_, 0, top, kCanvasWidth, kCanvasHeight, 0, 0, kCanvasGrey);
    pane.paint = XCreateSimpleWindow(display_, pane.canvas, 0, 0, kPaintWidth, kPaintHeight, 0, 0, white);
    XCreateSimpleWindow(display_, client_, 0, top + kCanvasHeight, kCanvasWidth, kScrollThickness, 0, 0, kScrollGrey);
    XCreateSimpleWindow(display_, client_, kCanvasWidth, top, kScrollThickness, kCanvasHeight, 0, 0, kScrollGrey);
    XMapSubwindows(display_, pane.canvas);
    panes_.push_back(pane);
  }

  Display *display_;
  Window top_;
  Window frame_;
  Window client_;
  std::vector<Pane> panes_;
};

// Reads one line from standard input, waking every so often to look for a
// stop signal. False at end of input or on a stop.
bool read_command(std::string &line) {
  line.clear();
  while (!stop_requested) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, kPollMilliseconds);
    if (ready <= 0) continue;
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line.push_back(c);
  }
  return false;
}

void answer(const char *text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fputs("usage: console_window [-command NAME] [-title TEXT] [-panes N] [-width W -height H]\n", stderr);
    return 2;
  }
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fputs("console_window: cannot open the display\n", stderr);
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  Console console(display.get(), options);
  answer("ready\n");
  std::string line;
  while (read_command(line)) {
    if (line == "quit") break;
    answer(console.obey(line) ? "ok\n" : "error\n");
  }
  return 0;
}
