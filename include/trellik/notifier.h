// The notifier: the main loop and the handlers it runs between events:
// input on file descriptors, signals (run from the loop, never inside the
// signal), child exits per process id, one-shot and interval timers, and the
// service of RPC descriptors.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <vector>

namespace trellik {

class Frame;

// Shows the frame and runs until it is destroyed or quit_main_loop is called.
void main_loop(Frame &frame);
void quit_main_loop();
// Runs the loop until `done` answers true or the time is up; true when done.
bool run_until(const std::function<bool()> &done, std::chrono::milliseconds limit);
// Runs the loop for a while (handlers, events, timers).
void run_for(std::chrono::milliseconds time);

using InputHandler = std::function<void(int fd)>;
void set_input_handler(int fd, InputHandler handler);
void remove_input_handler(int fd);

using SignalHandler = std::function<void(int signal)>;
void set_signal_handler(int signal, SignalHandler handler);
void remove_signal_handler(int signal);

// Called once when that child ends, with its wait status; other children
// are left alone.
using ChildHandler = std::function<void(pid_t pid, int status)>;
void set_child_handler(pid_t pid, ChildHandler handler);
void remove_child_handler(pid_t pid);

// One timer per client: setting it again replaces it. An interval of zero
// makes a one-shot timer. A handler may cancel or replace its own timer.
using TimerHandler = std::function<void(const void *client)>;
void set_timer(const void *client, std::chrono::microseconds first, std::chrono::microseconds interval,
               TimerHandler handler);
void cancel_timer(const void *client);
bool timer_set(const void *client);

// RPC service inside the loop: `descriptors` is asked for the current set
// before the loop waits; when one of them is readable, `serve` is called
// with it, and every `period` with none.
using ServiceDescriptors = std::function<std::vector<pollfd>()>;
using ServiceHandler = std::function<void(const std::vector<pollfd> &ready)>;
void set_service(ServiceDescriptors descriptors, ServiceHandler serve, std::chrono::milliseconds period);
void remove_service();

// Holds every handler back until the matching resume (notices do this).
void suspend_handlers();
void resume_handlers();

}  // namespace trellik
