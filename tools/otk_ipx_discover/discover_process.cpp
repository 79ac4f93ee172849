/*
 * Runs the discovery as a forked copy of the window process and joins the two by pipes: the agent
 * list goes down serverPipe, and console text comes back through consolePipe to outfunc, which
 * appends it to the pane. The state lies in global.childPid, the pipe ends and the start button's
 * label and callback. A run ends either in discover_reaper, which keeps the pipes for the next
 * run, or in discover_stop_callback, which kills the child and gives the pipes up.
 */
#include "discover_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <libintl.h>

#include "common/catalog.h"
#include "discover_base_objects.h"
#include "global.h"
#include "messages.h"
#include "properties_handlers.h"
#include "properties_objects.h"
#include "scheduler_engine.h"
#include "server_queue.h"
#include "trellik/notifier.h"
#include "window_instance.h"

int isChild = 0;

namespace {

constexpr std::size_t kConsoleChunk = 512;
constexpr int kNoPipe = -1;

// Bytes appended since the pane was last cleared. The count carries over from one run to the next,
// as only outfunc resets it.
int consoleBytes = 0;

bool debugging() { return global.debugLevel != 0; }

void debug_text(const char *catalogued) {
  if (debugging()) std::fputs(dgettext(otk::kMessagesDomain, catalogued), stderr);
}

// Marks each end as it closes it, so a second call cannot close a number that has since been given
// to another file.
void close_pipe(int (&ends)[2]) {
  for (int &end : ends) {
    if (end != kNoPipe) ::close(end);
    end = kNoPipe;
  }
}

// Only the discovery process, a fork, shares the pipes: a program that a
// process of ours executes must not hold an end open.
bool make_pipes() {
  if (::pipe2(global.consolePipe, O_CLOEXEC) == 0) {
    if (::pipe2(global.serverPipe, O_CLOEXEC) == 0) return true;
    global.serverPipe[0] = global.serverPipe[1] = kNoPipe;
    // Either both pipes exist or neither does: the start callback tests only consolePipe[0], so
    // the console pipe must not survive alone.
    close_pipe(global.consolePipe);
  } else {
    global.consolePipe[0] = global.consolePipe[1] = kNoPipe;
  }
  debug_text(ipx::text::kPipeFailed);
  return false;
}

void set_button(trellik::Button &button, const char *text, trellik::ButtonNotify notify) {
  button.set_label(label(text));
  button.set_notify(std::move(notify));
}

// The discovery process: a copy of the window process that must never touch
// the window's X connection or its ends of the pipes.
[[noreturn]] void run_discovery_process() {
  // Set before anything else, because destroy_func does nothing where isChild is 1; the copy must
  // not delete the log or destroy the window.
  isChild = 1;
  // Only the descriptor is closed. An orderly XCloseDisplay would send requests over the
  // connection that the window process still uses.
  if (trellik::has_display()) ::close(ConnectionNumber(trellik::display()));
  ::close(global.consolePipe[0]);
  ::close(global.serverPipe[1]);
  if (debugging()) std::fprintf(stderr, ipx::text::kDebugChildPid, static_cast<int>(::getpid()));
  std::vector<Server> servers;
  read_queue(global.serverPipe[0], servers);
  ipx_discover_main(servers);
  // At 0, stop_discover sends no signal from this process, which has no child of its own.
  global.childPid = 0;
  debug_text(ipx::text::kDebugExitingChild);
  RunSchedulerLoop(geng);
  EndDiscoveryProcess();
  // _exit skips the exit handlers and stdio buffers that this copy inherited from the window
  // process.
  _exit(0);
}

// The read end ended when every writer has closed its end.
bool pipe_ended(int fd) {
  // A timeout of 0 makes poll answer at once, and POLLHUP is reported without being asked for.
  pollfd state{fd, POLLIN, 0};
  return ::poll(&state, 1, 0) == 1 && (state.revents & POLLHUP) != 0;
}

}  // namespace

int console_byte_count() { return consoleBytes; }

void outfunc(int fd) {
  trellik::TextPane &pane = *Discover_base.output;
  // The limit is tested before reading, so the count can pass it for a while: with a limit of 1000
  // and 990 shown, 50 more make 1040, and the next call clears the pane.
  if (consoleBytes > global.consoleLimit) {
    pane.clear();
    consoleBytes = 0;
  }
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) return;
  // Only a pipe set aside by a stop gets here, since the current one is still needed. The handler
  // goes before the close, or the notifier would watch a descriptor number that may be reused.
  if (waiting == 0 && fd != global.consolePipe[0] && pipe_ended(fd)) {
    trellik::remove_input_handler(fd);
    ::close(fd);
    return;
  }
  char chunk[kConsoleChunk];
  // Reads no more than FIONREAD reported, so an empty pipe cannot block the window and a busy
  // writer cannot hold it here. 1300 waiting bytes are taken as 512, 512 and 276.
  while (waiting > 0) {
    const ssize_t got = ::read(fd, chunk, std::min<std::size_t>(sizeof chunk, static_cast<std::size_t>(waiting)));
    if (got <= 0) break;
    consoleBytes += static_cast<int>(got);
    pane.append(std::string(chunk, static_cast<std::size_t>(got)));
    waiting -= static_cast<int>(got);
  }
}

void ipx_discover_callback(trellik::Button &button) {
  if (list.empty()) {
    create_popup_notice(Discover_properties.properties, ipx::text::kNoAgents, nullptr, ipx::text::kContinue, nullptr);
    return;
  }
  // Pipes left by a run that ended by itself are used again; after a stop, or on the first start,
  // new ones are made.
  if (global.consolePipe[0] == kNoPipe && !make_pipes()) return;
  // What stdio holds must not be written twice, by both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    debug_text(ipx::text::kForkFailed);
    return;
  }
  if (pid == 0) run_discovery_process();
  // Recorded before the child handler is installed, because discover_reaper ignores a pid that
  // differs from this one.
  global.childPid = pid;
  deactivate_discover_properties();
  set_button(button, ipx::text::kStopDiscover, discover_stop_callback);
  trellik::set_child_handler(pid, discover_reaper);
  trellik::set_input_handler(global.consolePipe[0], outfunc);
  send_queue(global.serverPipe[1], list);
}

void discover_reaper(pid_t pid, int) {
  debug_text(ipx::text::kDebugReaper);
  // A process killed by "Stop Discover" had its pipes set aside; the window
  // has moved on, perhaps to a new discovery process.
  if (pid != global.childPid) return;
  // Shows the child's last lines before the handler is removed; otherwise they would wait in the
  // pipe until the next run.
  outfunc(global.consolePipe[0]);
  trellik::remove_input_handler(global.consolePipe[0]);
  set_button(*Discover_base.discover, ipx::text::kStartDiscover, ipx_discover_callback);
  activate_discover_properties();
  global.childPid = 0;
}

void stop_discover() {
  if (debugging()) std::fprintf(stderr, ipx::text::kDebugSendingKill, global.childPid);
  // kill() takes 0 or a negative number as a process group, so without a child it must not be
  // called.
  if (global.childPid <= 0) return;
  if (::kill(global.childPid, SIGKILL) == 0 || !debugging()) return;
  // Saved at once, since the output call below may change errno.
  const int error = errno;
  std::fputs(dgettext(otk::kMessagesDomain, ipx::text::kDebugKillChild), stderr);
  std::fprintf(stderr, "%s: %s\n", ipx::text::kKillErrorPrefix, std::strerror(error));
}

void discover_stop_callback(trellik::Button &button) {
  stop_discover();
  // From here on the reaper ignores the killed process, so its end cannot disturb a newer run.
  global.childPid = 0;
  // The stopped line comes after what is already waiting, and a full pipe
  // must not hold the window up.
  outfunc(global.consolePipe[0]);
  ::fcntl(global.consolePipe[1], F_SETFL, ::fcntl(global.consolePipe[1], F_GETFL) | O_NONBLOCK);
  global.put(ipx::text::kDiscoverStopped);
  set_button(button, ipx::text::kStartDiscover, ipx_discover_callback);
  activate_discover_properties();
  discover_properties_objects &controls = Discover_properties.controls;
  // Must follow activate_discover_properties, which has just turned Change and Remove on; with no
  // agents left they have nothing to act on.
  if (list.empty()) {
    controls.scroll_list->clear();
    controls.change_button->set_active(false);
    controls.remove_button->set_active(false);
  }
  // The read end stays watched until the lines written into it are shown;
  // the next "Start Discover" makes new pipes.
  global.consolePipe[0] = kNoPipe;
  ::close(global.consolePipe[1]);
  // Once the killed child's copy of the write end is gone too, the read end reports a hang-up and
  // outfunc closes it.
  global.consolePipe[1] = kNoPipe;
  close_pipe(global.serverPipe);
}

void destroy_func() {
  static bool done = false;
  if (isChild == 1 || done) return;
  // Set before the work, so that a call made while the window is being destroyed returns at once.
  done = true;
  debug_text(ipx::text::kDebugDestroy);
  if (::unlink(global.logFileName) != 0 && debugging())
    std::fprintf(stderr, ipx::text::kCannotUnlinkLog, global.logFileName);
  stop_discover();
  if (Discover_base.base != nullptr && !Discover_base.base->destroyed()) Discover_base.base->destroy();
}

void deactivate_discover_properties() {
  const discover_properties_objects &c = Discover_properties.controls;
  for (trellik::Object *control :
       std::initializer_list<trellik::Object *>{c.export_service, c.scroll_list, c.add_button, c.change_button,
                                                c.remove_button, c.server_name, c.nxis_passwd, c.confirm_passwd,
                                                c.ip_address, c.schedule_discover, c.format_choice, c.start_date,
                                                c.stop_date, c.start_time, c.start_time_choice, c.start_am_choice,
                                                c.stop_time, c.stop_time_choice, c.stop_am_choice, c.period_time,
                                                c.period_choice, c.apply_button, c.reset_button})
    control->set_active(false);
}

void activate_discover_properties() {
  // Shorter than the list in deactivate_discover_properties: the format, date, time and period
  // controls stay off here and are left to set_schedule_active.
  const discover_properties_objects &c = Discover_properties.controls;
  for (trellik::Object *control : std::initializer_list<trellik::Object *>{
           c.export_service, c.scroll_list, c.add_button, c.change_button, c.remove_button, c.server_name,
           c.nxis_passwd, c.confirm_passwd, c.ip_address, c.schedule_discover, c.apply_button, c.reset_button})
    control->set_active(true);
}
