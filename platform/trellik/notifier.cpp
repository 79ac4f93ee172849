// The notifier: one loop over the X connection, file descriptors, timers,
// signals and child exits, all served through the application context.
// Signal handlers only write the signal's number into a pipe; the loop
// reads it and runs the program's handler. While a notice is up every
// handler is held back and runs when the notice is answered.
#include "trellik/notifier.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "detail.h"
#include "trellik/frame.h"
#include "trellik/toolkit.h"

namespace trellik {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Runs the program's event loop on the Xt application context and turns Xt callbacks into calls of
// the handlers registered here. One Notifier, made on first use, holds the registrations.
// main_loop and run_until both repeat run_step, which brings the service descriptors up to date
// and processes one event. Signals go from note_signal through a pipe to on_signal_pipe and on to
// run_pending_signals. Suspending nests: while the count is above zero descriptors are not
// watched, and expired timers and arriving signals are kept until resume_handlers.
struct Input {
  InputHandler handler;
  XtInputId id = 0;
};

// An id of 0 means no Xt timeout is pending, and an interval of 0 marks a one-shot timer. due
// notes an expiry while suspended; generation tells a timer set anew from the one whose handler is
// running.
struct Timer {
  TimerHandler handler;
  microseconds interval{0};
  XtIntervalId id = 0;
  unsigned generation = 0;
  bool due = false;
};

struct Service {
  ServiceDescriptors descriptors;
  ServiceHandler serve;
  std::map<int, XtInputId> inputs;
};

struct Notifier {
  std::map<int, Input> inputs;
  std::map<const void *, Timer> timers;
  std::map<int, SignalHandler> signals;
  // What each caught signal did before, for release_signal to put back. An entry here also marks
  // the signal as caught.
  std::map<int, struct sigaction> previous_actions;
  std::map<pid_t, ChildHandler> children;
  std::vector<int> pending_signals;
  Service service;
  XtInputId signal_input = 0;
  int suspended = 0;
  unsigned next_generation = 1;
  Frame *main_frame = nullptr;
  bool quit = false;
};

Notifier &notifier() {
  static Notifier *n = new Notifier;  // outlives static destruction, like the toolkit
  return *n;
}

// The write end of the signal pipe, the only thing a signal handler touches,
// and the process whose loop reads it.
volatile sig_atomic_t signal_pipe_write = -1;
int signal_pipe_read = -1;
pid_t signal_pipe_owner = 0;

// A forked child shares the pipe but not the loop: a signal it gets must not
// run its parent's handler, so in the child the handlers do nothing.
extern "C" void note_signal(int signal) {
  if (::getpid() != signal_pipe_owner) return;
  // The signal may land between a failed call and the test of its errno, so the value is put back
  // after the write.
  int saved = errno;
  unsigned char number = static_cast<unsigned char>(signal);
  if (signal_pipe_write >= 0) (void)!::write(signal_pipe_write, &number, 1);
  errno = saved;
}

// Rounds up, so that a timer does not fire early: 1500 microseconds become 2 milliseconds, and
// zero becomes 1.
unsigned long to_xt_milliseconds(microseconds time) {
  long long ms = (time.count() + 999) / 1000;
  return static_cast<unsigned long>(ms < 1 ? 1 : ms);
}

void on_input(XtPointer client, int *, XtInputId *) {
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(client));
  auto found = notifier().inputs.find(fd);
  if (found == notifier().inputs.end()) return;
  // Calling a copy lets the handler remove or replace itself while it runs.
  InputHandler handler = found->second.handler;
  handler(fd);
}

XtInputId watch(int fd, XtInputCallbackProc callback) {
  return XtAppAddInput(app_context(), fd, reinterpret_cast<XtPointer>(XtInputReadMask), callback,
                       reinterpret_cast<XtPointer>(static_cast<intptr_t>(fd)));
}

void reap_children() {
  // One SIGCHLD may stand for several exits, so every registered child is asked. The walk goes
  // over a copy because handlers may add or remove children, and each entry is erased before its
  // handler runs.
  auto children = notifier().children;
  for (const auto &[pid, handler] : children) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0) continue;
    notifier().children.erase(pid);
    // A child that cannot be waited for is gone all the same; its handler is not called.
    if (done == pid) handler(pid, status);
  }
}

void run_pending_signals() {
  // The suspension is tested on each turn, as a handler may itself put up a notice; the remaining
  // signals then stay queued.
  while (!notifier().pending_signals.empty() && notifier().suspended == 0) {
    int signal = notifier().pending_signals.front();
    notifier().pending_signals.erase(notifier().pending_signals.begin());
    // Children are reaped even when the program has set no handler of its own for SIGCHLD.
    if (signal == SIGCHLD) reap_children();
    auto found = notifier().signals.find(signal);
    if (found == notifier().signals.end()) continue;
    SignalHandler handler = found->second;
    handler(signal);
  }
}

void on_signal_pipe(XtPointer, int *, XtInputId *) {
  unsigned char numbers[64];
  ssize_t got = 0;
  // The pipe is non-blocking, so this ends once it is drained instead of stalling the loop.
  while ((got = ::read(signal_pipe_read, numbers, sizeof numbers)) > 0)
    for (ssize_t i = 0; i < got; ++i) notifier().pending_signals.push_back(numbers[i]);
  run_pending_signals();
}

void ensure_signal_pipe() {
  if (signal_pipe_read >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signal_pipe_read = fds[0];
  signal_pipe_write = fds[1];
  signal_pipe_owner = ::getpid();
  notifier().signal_input = watch(signal_pipe_read, on_signal_pipe);
}

void catch_signal(int signal) {
  ensure_signal_pipe();
  // Catching a signal twice would save note_signal as its previous action and lose the real one.
  if (notifier().previous_actions.count(signal)) return;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // SA_NOCLDSTOP limits SIGCHLD to children that end, leaving out those merely stopped.
  action.sa_flags = SA_RESTART | (signal == SIGCHLD ? SA_NOCLDSTOP : 0);
  struct sigaction previous {};
  if (::sigaction(signal, &action, &previous) == 0) notifier().previous_actions[signal] = previous;
}

void release_signal(int signal) {
  auto found = notifier().previous_actions.find(signal);
  if (found == notifier().previous_actions.end()) return;
  ::sigaction(signal, &found->second, nullptr);
  notifier().previous_actions.erase(found);
}

void arm(const void *client, Timer &timer, microseconds after);

void fire(XtPointer client_data, XtIntervalId *id) {
  const void *client = client_data;
  auto found = notifier().timers.find(client);
  // A timer cancelled or set again under the same client no longer has this id, so a stale expiry
  // is dropped.
  if (found == notifier().timers.end() || found->second.id != *id) return;
  Timer &timer = found->second;
  timer.id = 0;
  if (notifier().suspended > 0) {
    timer.due = true;
    return;
  }
  TimerHandler handler = timer.handler;
  const unsigned generation = timer.generation;
  // A one-shot timer is gone before its handler runs, so the handler may set a new one.
  if (timer.interval.count() == 0) notifier().timers.erase(found);
  handler(client);
  // The handler may have cancelled the timer or set it again, so the old reference cannot be used.
  // A new generation means it is already armed.
  found = notifier().timers.find(client);
  if (found == notifier().timers.end() || found->second.generation != generation) return;
  // Armed only after the handler returns, so the interval counts from there and a slow handler
  // does not pile up calls.
  if (found->second.interval.count() > 0 && found->second.id == 0) arm(client, found->second, found->second.interval);
}

void arm(const void *client, Timer &timer, microseconds after) {
  timer.id = XtAppAddTimeOut(app_context(), to_xt_milliseconds(after), fire, const_cast<void *>(client));
}

void on_service_input(XtPointer client, int *, XtInputId *) {
  Service &service = notifier().service;
  if (!service.serve) return;
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(client));
  ServiceHandler serve = service.serve;
  serve({pollfd{fd, POLLIN, POLLIN}});
}

void unwatch_service() {
  for (const auto &[fd, id] : notifier().service.inputs) XtRemoveInput(id);
  notifier().service.inputs.clear();
}

// Brings the watched RPC descriptors in line with the set the library has now.
void sync_service() {
  Service &service = notifier().service;
  if (!service.descriptors || notifier().suspended > 0) return;
  std::set<int> wanted;
  for (const pollfd &each : service.descriptors()) wanted.insert(each.fd);
  for (auto it = service.inputs.begin(); it != service.inputs.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    XtRemoveInput(it->second);
    it = service.inputs.erase(it);
  }
  for (int fd : wanted)
    if (!service.inputs.count(fd)) service.inputs[fd] = watch(fd, on_service_input);
}

// X input and exposures waiting are served before further descriptor
// input, so that a stream of database events keeps no click or repaint
// waiting; due timers keep their place before both.
void run_step() {
  sync_service();
  XtAppContext app = app_context();
  const bool x_event_waiting = has_display() && (XtAppPending(app) & XtIMXEvent);
  XtAppProcessEvent(app, x_event_waiting ? XtIMXEvent | XtIMTimer : XtIMAll);
  detail::free_buried();
}

void on_limit(XtPointer expired, XtIntervalId *) { *static_cast<bool *>(expired) = true; }

}  // namespace

void main_loop(Frame &frame) {
  Notifier &n = notifier();
  n.main_frame = &frame;
  n.quit = false;
  frame.show();
  while (!n.quit) run_step();
  n.main_frame = nullptr;
}

void quit_main_loop() { notifier().quit = true; }

bool run_until(const std::function<bool()> &done, milliseconds limit) {
  bool expired = false;
  // The timeout also wakes XtAppProcessEvent, which otherwise blocks until something happens, so
  // the limit holds without any events.
  XtIntervalId id = XtAppAddTimeOut(app_context(), to_xt_milliseconds(limit), on_limit, &expired);
  while (!done() && !expired) run_step();
  // A timeout left pending would write to expired after this function has returned.
  if (!expired) XtRemoveTimeOut(id);
  // Asked once more, so a condition met in the very step that reached the limit still counts as
  // done.
  return done();
}

void run_for(milliseconds time) {
  run_until([] { return false; }, time);
}

void set_input_handler(int fd, InputHandler handler) {
  Input &input = notifier().inputs[fd];
  input.handler = std::move(handler);
  // Replacing a handler keeps the existing watch. While suspended the id stays 0, which tells
  // resume_handlers to start one.
  if (input.id == 0 && notifier().suspended == 0) input.id = watch(fd, on_input);
}

void remove_input_handler(int fd) {
  auto found = notifier().inputs.find(fd);
  if (found == notifier().inputs.end()) return;
  if (found->second.id) XtRemoveInput(found->second.id);
  notifier().inputs.erase(found);
}

void set_signal_handler(int signal, SignalHandler handler) {
  notifier().signals[signal] = std::move(handler);
  catch_signal(signal);
}

void remove_signal_handler(int signal) {
  notifier().signals.erase(signal);
  // Child handlers still depend on SIGCHLD, so it stays caught until the last of them goes.
  if (signal == SIGCHLD && !notifier().children.empty()) return;
  release_signal(signal);
}

void set_child_handler(pid_t pid, ChildHandler handler) {
  if (pid <= 0) return;
  notifier().children[pid] = std::move(handler);
  catch_signal(SIGCHLD);
  // The child may have ended before its handler was set: look once now.
  note_signal(SIGCHLD);
}

void remove_child_handler(pid_t pid) {
  notifier().children.erase(pid);
  if (notifier().children.empty() && !notifier().signals.count(SIGCHLD)) release_signal(SIGCHLD);
}

void set_timer(const void *client, microseconds first, microseconds interval, TimerHandler handler) {
  cancel_timer(client);
  Timer &timer = notifier().timers[client];
  timer.handler = std::move(handler);
  timer.interval = interval.count() > 0 ? interval : microseconds(0);
  timer.generation = notifier().next_generation++;
  // Without a first delay the interval is used: 0 and 500 ms give a first call after 500 ms. With
  // both zero it comes after 1 ms.
  arm(client, timer, first.count() > 0 ? first : timer.interval);
}

void cancel_timer(const void *client) {
  auto found = notifier().timers.find(client);
  if (found == notifier().timers.end()) return;
  if (found->second.id) XtRemoveTimeOut(found->second.id);
  notifier().timers.erase(found);
}

bool timer_set(const void *client) { return notifier().timers.count(client) != 0; }

void set_service(ServiceDescriptors descriptors, ServiceHandler serve, milliseconds period) {
  unwatch_service();
  notifier().service.descriptors = std::move(descriptors);
  notifier().service.serve = std::move(serve);
  set_timer(&notifier().service, period, period, [](const void *) {
    ServiceHandler serve = notifier().service.serve;
    if (serve) serve({});
  });
}

void remove_service() {
  unwatch_service();
  cancel_timer(&notifier().service);
  notifier().service = Service{};
}

void suspend_handlers() {
  Notifier &n = notifier();
  // Only the outermost call removes the watches. Timers keep running, and fire marks them due
  // instead of calling their handlers.
  if (n.suspended++ > 0) return;
  for (auto &[fd, input] : n.inputs) {
    if (input.id) XtRemoveInput(input.id);
    input.id = 0;
  }
  unwatch_service();
}

void resume_handlers() {
  Notifier &n = notifier();
  if (n.suspended == 0 || --n.suspended > 0) return;
  for (auto &[fd, input] : n.inputs)
    if (input.id == 0) input.id = watch(fd, on_input);
  std::vector<const void *> due;
  for (auto &[client, timer] : n.timers)
    if (timer.due) due.push_back(client);
  for (const void *client : due) {
    auto found = n.timers.find(client);
    if (found == n.timers.end()) continue;
    found->second.due = false;
    // Fired at once through the same path as an ordinary expiry.
    arm(client, found->second, microseconds(1));
  }
  // Signals queued during the suspension run last, once the input watches are back.
  run_pending_signals();
}

namespace detail {

// Losing the main frame ends main_loop, while other frames may go without effect on it.
void frame_gone(Frame *frame) {
  if (notifier().main_frame == frame) notifier().quit = true;
}

}  // namespace detail
}  // namespace trellik
