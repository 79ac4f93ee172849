// The overview window beside the stand-in console, on a generated view laid
// out once, while another process commits one element at a time as a
// discovery run does: moves in the shown view, or in another view, or new
// devices placed in the shown view, each joined to a bus. Prints
// per burst the overview's CPU per event (and the X server's when its lock
// file names it), the redraws, the time from the last commit until the
// picture is stable, and the longest a click on "Process change traps" waited.
// "without draws" takes the redraws' CPU (measured alone) out of the
// figure. Needs DISPLAY and rpcbind. Usage: overview_bench [ELEMENTS...]
// (default 200 1000 3000); it runs itself as the committing process.
#include <X11/Intrinsic.h>
#include <X11/extensions/XTest.h>
#include <Xm/Xm.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "OTKDigraph.h"
#include "OTKDlgView.h"
#include "OTKMain.h"
#include "OTKNode.h"
#include "bench_view.h"
#include "tavix.h"
#include "console_harness.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_results.h"

extern char **environ;

namespace {

using namespace std::chrono_literals;
using vmr_bench::Clock;
using vmr_bench::kView;

constexpr int kCommits = 2000;
constexpr const char *kOtherView = "Elsewhere";
constexpr int kOtherViewElements = 200;
constexpr const char *kCommitMode = "--commit";
// A burst of new devices in the shown view instead of moves.
constexpr const char *kCreations = "created";
constexpr int kCreatedDevices = 500;
constexpr int kCreatedSpacing = 12;
constexpr int kMoveStep = 10;
// Moved last in every burst, in the shown view.
constexpr const char *kMarker = "dev1";
constexpr auto kClickEvery = 30ms;
constexpr auto kPatience = 120s;
constexpr auto kStablePoll = 2ms;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kRedrawRuns = 5;

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The elements a burst moves in a view: the generated view's devices, or
// the other view's elements.
std::vector<std::string> movable_elements(const std::string &view, int elements) {
  std::vector<std::string> names;
  for (int i = 0; i < elements; ++i) {
    if (view == kOtherView) names.push_back("far" + std::to_string(i));
    else if (i % (vmr_bench::kDevicesPerBus + 1) != 0) names.push_back("dev" + std::to_string(i));
  }
  return names;
}

// Moves the element a step right in the view, in a commit of its own.
bool move(const std::string &name, const char *view) {
  otkdb_buffer buf;
  int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
  return otkdb_read(name.c_str(), buf) && otkdb_get_view(buf, view, &x, &y, &z, &x1, &y1) &&
         otkdb_add_to_view(buf, view, x + kMoveStep, y, z, x1, y1) && otkdb_update(buf);
}

constexpr const char *kCreatedPrefix = "new";

std::string created_name(int i) { return kCreatedPrefix + std::to_string(i); }

// A new device placed in the shown view, joined to its first bus, in a commit of its own.
bool create(int i) {
  otkdb_buffer buf;
  return otkdb_init_buffer(created_name(i).c_str(), "component.IPX_Router", buf) &&
         otkdb_add_to_view(buf, kView, kCreatedSpacing * i, -kCreatedSpacing, 0, 0, 0) &&
         otkdb_add_connection(buf, "bus0") && otkdb_add(buf);
}

// The committing process: the burst, then a move in the shown view; writes
// the time of that last commit.
int commit_burst(const char *view, int elements, int commits) {
  if (!otkdb_open()) return 1;
  const bool creating = std::strcmp(view, kCreations) == 0;
  std::vector<std::string> names = creating ? std::vector<std::string>{} : movable_elements(view, elements);
  if (!creating && names.empty()) return 1;
  for (int i = 0; i < commits; ++i)
    if (!(creating ? create(i) : move(names[i % names.size()], view))) return 1;
  if (!move(kMarker, kView)) return 1;
  long long at = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  std::printf("%lld\n", at);
  return 0;
}

bool add_other_view() {
  if (!otkdb_lock(1, 0)) return false;
  otkdb_buffer buf;
  bool ok = true;
  for (int i = 0; ok && i < kOtherViewElements; ++i)
    ok = otkdb_init_buffer(("far" + std::to_string(i)).c_str(), "component.PC", buf) &&
         otkdb_add_to_view(buf, kOtherView, 10 * i, 10, 0, 0, 0) && otkdb_add(buf);
  return otkdb_unlock() && ok;
}

// CPU seconds of this process so far.
double own_cpu() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The X server's process, from the lock file of the display's number; 0 when unknown.
pid_t x_server() {
  const char *name = std::getenv("DISPLAY");
  const char *colon = name ? std::strchr(name, ':') : nullptr;
  if (!colon) return 0;
  std::ifstream lock("/tmp/.X" + std::string(colon + 1, std::strcspn(colon + 1, ".")) + "-lock");
  long pid = 0;
  return lock >> pid ? static_cast<pid_t>(pid) : 0;
}

// CPU seconds of a process so far; negative when it cannot be read.
double cpu_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t end = text.rfind(')');
  if (!pid || end == std::string::npos) return -1;
  // After the name: state, then 10 fields before user and system time.
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = end + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  if (fields.size() < 13) return -1;
  return (std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Committer {
  pid_t pid = 0;
  int output = -1;
  int status = -1;
  bool done() {
    if (status >= 0) return true;
    int wait_status = 0;
    if (waitpid(pid, &wait_status, WNOHANG) != pid) return false;
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1;
    return true;
  }
};

int commits_of(const char *view) { return std::strcmp(view, kCreations) == 0 ? kCreatedDevices : kCommits; }

Committer start_committer(const char *view, int elements) {
  Committer committer;
  int ends[2];
  if (pipe(ends) != 0) return committer;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  std::string exe = "/proc/self/exe", count = std::to_string(elements), commits = std::to_string(commits_of(view));
  std::vector<char *> args{exe.data(), const_cast<char *>(kCommitMode), const_cast<char *>(view), count.data(),
                           commits.data(), nullptr};
  if (posix_spawn(&committer.pid, exe.c_str(), &actions, nullptr, args.data(), environ) != 0) committer.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  committer.output = ends[0];
  return committer;
}

// A real click (pointer moved there, button pressed and let go) on a widget.
void click(Widget widget) {
  Dimension width = 0, height = 0;
  XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
  Position x = 0, y = 0;
  XtTranslateCoords(widget, static_cast<Position>(width / 2), static_cast<Position>(height / 2), &x, &y);
  Display *display = trellik::display();
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  trellik::flush();
}

// Milliseconds until a click on the check box has turned it over; negative when it never did.
double click_wait(trellik::Choice &box) {
  const int was = box.value();
  Clock::time_point clicked = Clock::now();
  click(box.choice_widget(0));
  if (!trellik::run_until([&] { return box.value() != was; }, 10000ms)) return -1;
  return milliseconds_between(clicked, Clock::now());
}

using Places = std::unordered_map<std::string, long>;

// Where the database has the elements in the view now.
Places stored_places(const std::vector<std::string> &names, const char *view) {
  Places places;
  for (const std::string &name : names) {
    otkdb_buffer buf;
    int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
    if (otkdb_read(name.c_str(), buf) && otkdb_get_view(buf, view, &x, &y, &z, &x1, &y1)) places[name] = x;
  }
  return places;
}

// True when the overview's graph has every element at its stored place and
// every new device joined to its bus.
bool shows_places(OTKDlgView &view, const Places &places, int created) {
  for (int i = 0; i < created; ++i) {
    OTKNode *node = view.pOTKDigraph()->locateNodeFromOTKName(created_name(i).c_str());
    if (!node || node->pLeavingEdgeDList()->isEmpty()) return false;
  }
  std::size_t matched = 0;
  for (KWObject *object : *view.pOTKDigraph()->pNodeDList()) {
    auto *node = static_cast<OTKNode *>(object);
    auto found = node->pOTKCluster() ? places.find(node->pOTKCluster()->pElementName()->pString()) : places.end();
    if (found == places.end()) continue;
    if (found->second != node->xOTK()) return false;
    ++matched;
  }
  return matched == places.size();
}

// The new devices are added to the graph's nodes in the order their events
// came: each one that follows a later one came out of commit order.
int created_out_of_order(OTKDlgView &view) {
  const std::size_t prefix_length = std::strlen(kCreatedPrefix);
  int latest = -1, out_of_order = 0;
  for (KWObject *object : *view.pOTKDigraph()->pNodeDList()) {
    auto *node = static_cast<OTKNode *>(object);
    const char *name = node->pOTKCluster() ? node->pOTKCluster()->pElementName()->pString() : "";
    if (std::strncmp(name, kCreatedPrefix, prefix_length) != 0) continue;
    const int number = std::atoi(name + prefix_length);
    if (number < latest) ++out_of_order;
    latest = std::max(latest, number);
  }
  return out_of_order;
}

// True when no event waits on the overview's RPC descriptors.
bool events_served() {
  std::vector<pollfd> watched = tavix_service_descriptors();
  return poll(watched.data(), watched.size(), 0) == 0;
}

// Runs the overview's loop until it shows the places, draws nothing more
// and has no event waiting; false when that does not come.
bool run_until_stable(OTKDlgView &view, const Places &places, int created) {
  Clock::time_point limit = Clock::now() + kPatience;
  while (Clock::now() < limit) {
    if (shows_places(view, places, created) && !view.changedViewRedrawPending() && events_served()) return true;
    trellik::run_for(kStablePoll);
  }
  return false;
}

// The cost of one redraw of the changed view (graph prepared, canvas drawn,
// seen through by the X server): mean wall and CPU milliseconds.
struct Redraw {
  double wall_ms = 0;
  double cpu_ms = 0;
};

Redraw measure_redraw(OTKDlgView &view) {
  const double cpu_before = own_cpu();
  Clock::time_point started = Clock::now();
  for (int run = 0; run < kRedrawRuns; ++run) {
    view.drawSetup();
    view.overviewResize(0, view.canvasWidth(), view.canvasHeight());
    trellik::sync();
  }
  return Redraw{milliseconds_between(started, Clock::now()) / kRedrawRuns,
                (own_cpu() - cpu_before) * kMillisecondsPerSecond / kRedrawRuns};
}

struct Burst {
  int events = 0;
  double last_commit_to_stable_ms = -1;
  double burst_ms = 0;
  unsigned long redraws = 0;
  double cpu_ms_per_event = 0;
  double x_cpu_ms_per_event = -1;
  double click_ms = -1;
  // New devices the graph took in another order than they were committed in.
  int out_of_order = 0;
};

// One burst from the committing process, served by the overview's loop
// until the marker's last move is drawn.
bool run_burst(OTKDlgView &view, const char *burst_view, int elements, Burst &burst) {
  trellik::Choice &box = *view.pOTKDlgViewTRKObjects()->overviewFullTraps;
  const pid_t server = x_server();
  const double cpu_before = own_cpu(), x_cpu_before = cpu_of(server);
  const unsigned long redraws_before = view.redraws();
  Clock::time_point started = Clock::now();
  Committer committer = start_committer(burst_view, elements);
  if (!committer.pid) return false;
  // Clicks come in pairs, one turning the check box off and one on again,
  // while the process commits and once more when it is done.
  do {
    trellik::run_until([&] { return committer.done(); }, kClickEvery);
    burst.click_ms = std::max({burst.click_ms, click_wait(box), click_wait(box)});
  } while (!committer.done());
  long long last_commit_ns = 0;
  char line[64] = {};
  ssize_t got = read(committer.output, line, sizeof line - 1);
  close(committer.output);
  if (committer.status != 0 || got <= 0 || std::sscanf(line, "%lld", &last_commit_ns) != 1) return false;
  std::vector<std::string> moved{kMarker};
  if (std::strcmp(burst_view, kView) == 0) moved = movable_elements(kView, elements);
  const int created = std::strcmp(burst_view, kCreations) == 0 ? kCreatedDevices : 0;
  bool stable = run_until_stable(view, stored_places(moved, kView), created);
  trellik::sync();
  Clock::time_point settled = Clock::now();
  if (!stable) return false;
  Clock::time_point last_commit{std::chrono::nanoseconds(last_commit_ns)};
  burst.events = commits_of(burst_view) + 1;
  burst.burst_ms = milliseconds_between(started, last_commit);
  burst.last_commit_to_stable_ms = milliseconds_between(last_commit, settled);
  burst.redraws = view.redraws() - redraws_before;
  burst.out_of_order = created_out_of_order(view);
  burst.cpu_ms_per_event = (own_cpu() - cpu_before) * kMillisecondsPerSecond / burst.events;
  double x_cpu_after = cpu_of(server);
  if (x_cpu_before >= 0 && x_cpu_after >= 0)
    burst.x_cpu_ms_per_event = (x_cpu_after - x_cpu_before) * kMillisecondsPerSecond / burst.events;
  return true;
}

const char *burst_label(const char *burst_view) {
  if (burst_view == kView) return "shown view";
  return burst_view == kOtherView ? "other view" : "new in shown";
}

bool open_overview(OTKMain &context, OTKDlgView &view) {
  context.readOTKMainDefaults();
  context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
  context.pOTKConsole()->init("bench");
  if (view.init(&context, 0, nullptr) != kVmrOk || view.openOverviewWindow() != kVmrOk) return false;
  return trellik::run_until([&] { return view.initComplete() == 1; }, kPatience);
}

void close_overview(OTKDlgView &view) {
  trellik::Frame *frame = view.pOTKDlgViewTRKObjects()->window1;
  view.closeOverviewWindow();
  frame->destroy();
  trellik::run_for(50ms);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 5 && std::strcmp(argv[1], kCommitMode) == 0)
    return commit_burst(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::vector<int> sizes = vmr_bench::sizes_from(argc, argv, {200, 1000, 3000});
  if (sizes.empty()) return 2;
  if (!vmr_bench::open_display(argv)) return 1;
  setenv("OTK_NAME", "bench", 1);
  otk_testing::ConsoleWindow console({"-title", std::string("Ostrak Manager (bench): ") + kView});
  std::printf("%8s %-12s %7s %9s %16s %8s %10s %13s %14s %11s %9s %9s\n", "elements", "commits in", "events",
              "burst ms", "last->stable ms", "redraws", "redraw ms", "CPU ms/event", "without draws", "X ms/event",
              "click ms", "reordered");
  for (int elements : sizes) {
    vmr_bench::BenchDatabase database(elements);
    OTKMain layout_context;
    layout_context.readOTKMainDefaults();
    layout_context.pOTKIconDirectory()->pString(OTK_SHARE_DIR "/icons");
    if (!database.ready() || !vmr_bench::lay_out(layout_context) || !add_other_view()) {
      std::fprintf(stderr, "overview_bench: cannot make the views in %s\n", database.path().c_str());
      return 1;
    }
    OTKMain context;
    OTKDlgView view;
    if (!open_overview(context, view)) {
      std::fputs("overview_bench: the overview did not start\n", stderr);
      return 1;
    }
    trellik::run_for(300ms);
    const Redraw redraw = measure_redraw(view);
    for (const char *burst_view : {kView, kOtherView, kCreations}) {
      Burst burst;
      if (!run_burst(view, burst_view, burst_view == kOtherView ? kOtherViewElements : elements, burst)) {
        std::fprintf(stderr, "overview_bench: the burst in %s did not complete\n", burst_view);
        return 1;
      }
      const double drawing_ms_per_event = burst.redraws * redraw.cpu_ms / burst.events;
      std::printf("%8d %-12s %7d %9.0f %16.1f %8lu %10.1f %13.3f %14.3f %11.3f %9.1f %9d\n", elements,
                  burst_label(burst_view), burst.events, burst.burst_ms,
                  burst.last_commit_to_stable_ms, burst.redraws, redraw.wall_ms, burst.cpu_ms_per_event,
                  burst.cpu_ms_per_event - drawing_ms_per_event, burst.x_cpu_ms_per_event, burst.click_ms, burst.out_of_order);
      std::fflush(stdout);
    }
    close_overview(view);
  }
  return 0;
}
