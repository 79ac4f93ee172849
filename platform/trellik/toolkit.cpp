// Start-up of the layer: display, application context, render table, keys,
// and the filter that keeps input away from busy frames and panels.
#include "trellik/toolkit.h"

#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <vector>

#include "detail.h"
#include "trellik/frame.h"
#include "trellik/panel.h"

namespace trellik {
namespace {

// The tag is the name by which make_string asks for the font, so the tags in kFonts must match
// those tag_of returns.
struct FontChoice {
  const char *tag;
  const char *wanted;
  const char *fallback;
};

// Helvetica comes with the X fonts packages; "fixed" is on every server.
constexpr FontChoice kFonts[] = {
    {"plain", "-*-helvetica-medium-r-normal--12-*-*-*-p-*-iso8859-1", "fixed"},
    {"bold", "-*-helvetica-bold-r-normal--12-*-*-*-p-*-iso8859-1", "-misc-fixed-bold-r-normal--13-*"},
    {"fixed", "-misc-fixed-medium-r-normal--13-*-*-*-c-*-iso8859-1", "fixed"},
};

// Everything the layer shares across the run. Without a display, hidden_shell and renditions stay
// null, while app may exist on its own.
struct State {
  XtAppContext app = nullptr;
  Display *display = nullptr;
  Widget hidden_shell = nullptr;
  XmRenderTable renditions = nullptr;
  bool batch = false;
  // Starts at 1, so 0 is not among the first keys handed out.
  Key next_key = 1;
  // Finds the object behind a widget; the pointers are not owned here.
  std::map<Widget, Object *> objects;
  std::vector<std::unique_ptr<Frame>> *top_frames = new std::vector<std::unique_ptr<Frame>>;
  std::vector<std::unique_ptr<Object>> *buried = new std::vector<std::unique_ptr<Object>>;
  // Indexed by event type; filled only for the types the busy filter takes over.
  XtEventDispatchProc default_dispatch[LASTEvent] = {};
};

State &state() {
  static State *s = new State;  // lives for the whole run, past static destruction
  return *s;
}

// Loads a font just to learn whether the server has it, then frees it, as the rendition is made
// from the name. The fallback name is used without such a test.
XmRenderTable build_render_table(Display *display, Widget shell) {
  XmRenderTable table = nullptr;
  for (const FontChoice &font : kFonts) {
    const char *name = font.wanted;
    XFontStruct *probe = XLoadQueryFont(display, name);
    if (!probe) name = font.fallback;
    if (probe) XFreeFont(display, probe);
    Arg args[2];
    XtSetArg(args[0], XmNfontName, name);
    XtSetArg(args[1], XmNfontType, XmFONT_IS_FONT);
    XmRendition rendition = XmRenditionCreate(shell, const_cast<char *>(font.tag), args, 2);
    // The call consumes the old table and returns the new one, so its result has to replace the
    // pointer. The table keeps what it needs, which lets the rendition be freed next.
    table = XmRenderTableAddRenditions(table, &rendition, 1, XmMERGE_REPLACE);
    XmRenditionFree(rendition);
  }
  return table;
}

// Input for a window inside a busy frame or panel is dropped; button events
// inside a panel pass its interposer first.
Boolean dispatch_input(XEvent *event) {
  // A window unknown to Xt gives null; the loop is then skipped and the event goes straight to the
  // default dispatcher.
  Widget widget = XtWindowToWidget(event->xany.display, event->xany.window);
  // Up to the first shell only: a notice over a busy frame still takes its answer.
  Panel *holder = nullptr;
  // Walks from the widget outwards. A busy frame or panel at any level ends the walk, and True
  // reports the event as handled. The first panel met, the innermost, becomes the holder, but the
  // walk goes on because an outer one may be busy.
  for (Widget w = widget; w; w = XtParent(w)) {
    Object *object = detail::object_of(w);
    if (auto *frame = dynamic_cast<Frame *>(object); frame && frame->busy()) return True;
    auto *panel = dynamic_cast<Panel *>(object);
    if (panel && panel->busy()) return True;
    if (panel && !holder) holder = panel;
    // Tested last, so that an object registered for the shell itself is still checked.
    if (XtIsShell(w)) break;
  }
  // Reached only when nothing on the way was busy, so a blocked event does not get to the
  // interposer.
  if (holder) holder->interpose(*event);
  return state().default_dispatch[event->type](event);
}

// Saves the dispatcher it replaces, for dispatch_input to call. It must run once per process: a
// second run would save dispatch_input as its own default, and the first event would recurse
// without end.
void install_busy_filter(Display *display) {
  for (int type : {ButtonPress, ButtonRelease, KeyPress, KeyRelease, MotionNotify})
    state().default_dispatch[type] = XtSetEventDispatcher(display, type, dispatch_input);
}

String fallback_resources[] = {
    const_cast<char *>("*background: #c8c8c8"),
    const_cast<char *>("*XmText.background: #f0f0f0"),
    const_cast<char *>("*XmTextField.background: #f0f0f0"),
    const_cast<char *>("*XmList.background: #f0f0f0"),
    nullptr,
};

}  // namespace

// Made on first use and without needing a display, so it can be asked for before initialize.
// Fallback resources are set here because Xt reads them when a display is opened.
XtAppContext app_context() {
  State &s = state();
  if (!s.app) {
    XtToolkitInitialize();
    s.app = XtCreateApplicationContext();
    XtAppSetFallbackResources(s.app, fallback_resources);
  }
  return s.app;
}

// Safe to repeat: once a display is open, further calls return true at once. After a failure
// s.display stays null, so the caller may try again or run on in batch mode. Xt takes the options
// it knows out of argc and argv.
bool initialize(int &argc, char **argv, const char *application_class) {
  State &s = state();
  if (s.display) return true;
  // Has to come before the display is opened, which is when Xt calls the language procedure.
  XtSetLanguageProc(nullptr, nullptr, nullptr);
  XtAppContext app = app_context();
  // The toolkit's locale set-up must not give settings files a decimal comma.
  Display *display = XtOpenDisplay(app, nullptr, nullptr, application_class, nullptr, 0, &argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (!display) return false;
  s.display = display;
  // Never shown: owner of notices without a frame, and what Motif needs before any frame exists.
  s.hidden_shell = XtVaAppCreateShell("trellik", application_class, applicationShellWidgetClass, display,
                                      XmNmappedWhenManaged, False, XmNwidth, 1, XmNheight, 1, nullptr);
  XtRealizeWidget(s.hidden_shell);
  // Needs the hidden shell as the parent of the renditions, so it follows the shell's creation.
  // Until here render_table returns null, which is why widgets should be made only after
  // initialize.
  s.renditions = build_render_table(display, s.hidden_shell);
  install_busy_filter(display);
  return true;
}

bool has_display() { return state().display != nullptr; }
Display *display() { return state().display; }

void set_batch(bool batch) { state().batch = batch; }
// Without a display the answer is true whatever set_batch was told.
bool batch() { return state().batch || !has_display(); }

// Sends the buffered requests without waiting; sync below also waits until the server has
// processed them.
void flush() {
  if (has_display()) XFlush(display());
}

void sync() {
  // False keeps events that are already queued.
  if (has_display()) XSync(display(), False);
}

void update_display() {
  if (!has_display()) return;
  XSync(display(), False);
  XmUpdateDisplay(state().hidden_shell);
}

void set_synchronous(bool on) {
  if (has_display()) XSynchronize(display(), on ? True : False);
}

void bell() {
  if (has_display()) XBell(display(), 0);
}

Key create_key() { return state().next_key++; }

namespace detail {

// An unlisted style falls back to "plain".
const char *tag_of(TextStyle style) {
  switch (style) {
    case TextStyle::bold: return "bold";
    case TextStyle::fixed: return "fixed";
    case TextStyle::plain: break;
  }
  return "plain";
}

// One table shared by the widgets; callers must not free it.
XmRenderTable render_table() { return state().renditions; }

Widget hidden_shell() { return state().hidden_shell; }

// The caller owns the result and frees it with XmStringFree.
XmString make_string(const std::string &text, TextStyle style) {
  return XmStringGenerate(const_cast<char *>(text.c_str()), nullptr, XmCHARSET_TEXT,
                          const_cast<char *>(tag_of(style)));
}

void set_string(Widget widget, const char *resource, const std::string &text, TextStyle style) {
  XmString string = make_string(text, style);
  XtVaSetValues(widget, resource, string, nullptr);
  // The widget has taken its own copy of the string, so this one can go at once.
  XmStringFree(string);
}

int label_margin_width(Widget label) {
  Dimension margin = 0, left = 0, right = 0, shadow = 0, highlight = 0;
  XtVaGetValues(label, XmNmarginWidth, &margin, XmNmarginLeft, &left, XmNmarginRight, &right, XmNshadowThickness,
                &shadow, XmNhighlightThickness, &highlight, nullptr);
  return 2 * (margin + shadow + highlight) + left + right;
}

int label_margin_height(Widget label) {
  Dimension margin = 0, top = 0, bottom = 0, shadow = 0, highlight = 0;
  XtVaGetValues(label, XmNmarginHeight, &margin, XmNmarginTop, &top, XmNmarginBottom, &bottom, XmNshadowThickness,
                &shadow, XmNhighlightThickness, &highlight, nullptr);
  return 2 * (margin + shadow + highlight) + top + bottom;
}

TextSize text_size(const std::string &text, TextStyle style) {
  XmString string = make_string(text, style);
  TextSize size{XmStringWidth(render_table(), string), XmStringHeight(render_table(), string)};
  XmStringFree(string);
  return size;
}

namespace {

int text_width(const std::string &text, TextStyle style) { return text_size(text, style).width; }

// One line broken where it must: at blanks, and inside a word only where
// the word alone is wider than the room.
void wrap_line(const std::string &line, TextStyle style, int width, std::string &out) {
  std::string current;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at + 1);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(at, end - at);
    at = end;
    if (text_width(current + word, style) <= width) {
      current += word;
      continue;
    }
    if (!current.empty()) {
      out += current + "\n";
      current.clear();
    }
    std::string piece = word.front() == ' ' ? word.substr(1) : word;
    while (text_width(piece, style) > width && piece.size() > 1) {
      std::size_t fits = 1;
      while (fits < piece.size() && text_width(piece.substr(0, fits + 1), style) <= width) ++fits;
      out += piece.substr(0, fits) + "\n";
      piece.erase(0, fits);
    }
    current = piece;
  }
  out += current;
}

}  // namespace

std::string wrap_text(const std::string &text, TextStyle style, int width) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    wrap_line(text.substr(start, end == std::string::npos ? std::string::npos : end - start), style, width, out);
    if (end == std::string::npos) return out;
    out += "\n";
    start = end + 1;
  }
}

// A second registration for the same widget replaces the first. The entry must be removed before
// the object dies, because dispatch_input follows these pointers on input events.
void register_object(Widget widget, Object *object) { state().objects[widget] = object; }
void unregister_object(Widget widget) { state().objects.erase(widget); }

// Uses find rather than [], which would add a null entry for each plain widget that dispatch_input
// asks about.
Object *object_of(Widget widget) {
  auto found = state().objects.find(widget);
  return found == state().objects.end() ? nullptr : found->second;
}

// The plain pointer is taken before the move empties the unique_ptr; the list owns the frame from
// then on.
Frame *keep_top_frame(std::unique_ptr<Frame> frame) {
  Frame *raw = frame.get();
  state().top_frames->push_back(std::move(frame));
  return raw;
}

std::unique_ptr<Object> release_top_frame(Frame *frame) { return take_out(*state().top_frames, frame); }

// A negative size means "up to the frame's edge": with a frame 800 wide, x = 20 and width = -1 the
// result is 780. A stretched size is at least 1, as X refuses windows of size zero; one given as 0
// or more is passed through.
AreaSize area_in(const Frame &frame, int x, int y, int width, int height) {
  return AreaSize{width >= 0 ? width : std::max(frame.width() - x, 1),
                  height >= 0 ? height : std::max(frame.content_height() - y, 1)};
}

Widget make_entry(Widget menu, const std::string &text, XtCallbackProc callback, XtPointer client) {
  Widget entry = XtVaCreateManagedWidget("entry", xmPushButtonWidgetClass, menu, XmNrenderTable, render_table(), nullptr);
  set_string(entry, XmNlabelString, text.empty() ? " " : text, TextStyle::plain);
  XtAddCallback(entry, XmNactivateCallback, callback, client);
  return entry;
}

// Puts off destruction: the object leaves its owner now but lives until free_buried, so code still
// running on its behalf can finish. Null is ignored.
void bury(std::unique_ptr<Object> object) {
  if (object) state().buried->push_back(std::move(object));
}

// Destroys the buried objects, so it should be called only when none of their methods is still
// running.
void free_buried() { state().buried->clear(); }

}  // namespace detail
}  // namespace trellik
