// The notifier without a display: descriptors, timers, signals, child exits
// and the RPC service hook, and their holding back while suspended.
#include <gtest/gtest.h>

#include "trellik/notifier.h"
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::microseconds;

// Owns both ends for one test. The destructor closes them without telling the notifier, so a test
// removes its handler or service before the Pipe goes out of scope. A copy would close the same
// descriptors twice.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  int read_end() const { return fds[0]; }
  // ASSERT_EQ returns from put() only, so after a failed write the test itself runs on.
  void put(const std::string &text) const { ASSERT_EQ(::write(fds[1], text.data(), text.size()), (ssize_t)text.size()); }
};

// Makes one read of at most 256 bytes. End of file and an error both give an empty string. On an
// empty pipe whose write end is open the read would block, so call it only for a descriptor
// reported as readable.
std::string drain(int fd) {
  char buffer[256];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

TEST(Notifier, InputHandlerReadsWhatArrivesOnAPipe) {
  Pipe pipe;
  std::string seen;
  trellik::set_input_handler(pipe.read_end(), [&seen](int fd) { seen += drain(fd); });
  pipe.put("first ");
  EXPECT_TRUE(trellik::run_until([&] { return seen == "first "; }, milliseconds(2000)));
  // Written only after the first part was seen, so this also shows that the handler stays
  // installed after a call.
  pipe.put("second");
  EXPECT_TRUE(trellik::run_until([&] { return seen == "first second"; }, milliseconds(2000)));
  trellik::remove_input_handler(pipe.read_end());
  // These bytes stay unread in the pipe. A handler still registered would have 100 ms to append
  // them to `seen`.
  pipe.put("after");
  trellik::run_for(milliseconds(100));
  EXPECT_EQ(seen, "first second") << "a removed handler is not called";
}

TEST(Notifier, IntervalTimerCancelledFromItsOwnHandlerStops) {
  int ticks = 0;
  int client = 0;
  // The address of `client` is the timer's key and its value is never used. The first duration is
  // the delay to the first tick, the second the interval between later ones.
  trellik::set_timer(&client, microseconds(10000), microseconds(10000), [&ticks](const void *c) {
    // In 300 ms a 10 ms timer could tick about thirty times, so a count of exactly 3 shows that
    // the cancel took hold.
    if (++ticks == 3) trellik::cancel_timer(c);
  });
  trellik::run_for(milliseconds(300));
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(trellik::timer_set(&client));
}

TEST(Notifier, OneShotTimerFiresOnceAndMayArmAnother) {
  int client = 0;
  std::vector<int> fired;
  trellik::set_timer(&client, microseconds(5000), microseconds(0), [&fired](const void *c) {
    fired.push_back(1);
    // Arms the same client while its first timer is still being served, so the notifier must not
    // clear the new timer when this handler returns. The inner lambda refers to the test's vector,
    // not to the outer lambda, which may be gone by then.
    trellik::set_timer(c, microseconds(5000), microseconds(0), [&fired](const void *) { fired.push_back(2); });
  });
  trellik::run_for(milliseconds(200));
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
  EXPECT_FALSE(trellik::timer_set(&client));
}

TEST(Notifier, TimersOfTwoClientsAreIndependent) {
  int a = 0;
  int b = 0;
  int a_ticks = 0;
  int b_ticks = 0;
  trellik::set_timer(&a, microseconds(10000), microseconds(10000), [&](const void *) { ++a_ticks; });
  trellik::set_timer(&b, microseconds(10000), microseconds(10000), [&](const void *) { ++b_ticks; });
  // Cancelled before the loop has run at all, so `a_ticks` must be exactly 0. For `b` about ten
  // ticks fit into 100 ms, but only three are asked for, which leaves room for a slow machine.
  trellik::cancel_timer(&a);
  trellik::run_for(milliseconds(100));
  EXPECT_EQ(a_ticks, 0);
  EXPECT_GT(b_ticks, 2);
  trellik::cancel_timer(&b);
}

TEST(Notifier, SignalHandlerRunsFromTheLoopNotInTheSignal) {
  int handled = 0;
  trellik::set_signal_handler(SIGUSR1, [&handled](int signal) {
    EXPECT_EQ(signal, SIGUSR1);
    ++handled;
  });
  // raise() returns only after the signal was delivered to this thread, so a count still at 0
  // proves that the callback was put off to the loop.
  ASSERT_EQ(::raise(SIGUSR1), 0);
  EXPECT_EQ(handled, 0) << "nothing runs inside the signal itself";
  EXPECT_TRUE(trellik::run_until([&] { return handled == 1; }, milliseconds(2000)));
  // Leaves time for a wrong second call: one signal must give one call.
  trellik::run_for(milliseconds(50));
  EXPECT_EQ(handled, 1);
  trellik::remove_signal_handler(SIGUSR1);
}

TEST(Notifier, SignalInAForkedChildDoesNotRunTheParentsHandler) {
  int handled = 0;
  trellik::set_signal_handler(SIGTERM, [&handled](int) { ++handled; });
  // The child inherits the signal set-up and shares the descriptors open at the fork, so a signal
  // there could reach the parent's loop through them.
  pid_t child = ::fork();
  if (child == 0) {
    ::raise(SIGTERM);
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // True only if the child got past raise() to _exit(0). SIGTERM's default action would have ended
  // it by signal instead.
  EXPECT_TRUE(WIFEXITED(status)) << "in the child the handler does nothing, not even end it";
  trellik::run_for(milliseconds(150));
  EXPECT_EQ(handled, 0);
  ::raise(SIGTERM);
  EXPECT_TRUE(trellik::run_until([&] { return handled == 1; }, milliseconds(2000)));
  trellik::remove_signal_handler(SIGTERM);
}

// The child leaves with _exit(), so it neither runs the parent's exit handlers nor flushes its
// copied output buffers. The caller gets the pid, or -1 when the fork failed.
pid_t start_child(int status, milliseconds after) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::usleep(static_cast<useconds_t>(after.count() * 1000));
    ::_exit(status);
  }
  return pid;
}

TEST(Notifier, ChildExitHandlerServesOneOfTwoChildren) {
  pid_t watched = start_child(7, milliseconds(20));
  // Both children end at about the same time, and pending SIGCHLDs merge into one, so the signal
  // alone does not tell which child ended.
  pid_t other = start_child(9, milliseconds(20));
  ASSERT_GT(watched, 0);
  ASSERT_GT(other, 0);
  std::vector<std::pair<pid_t, int>> ends;
  trellik::set_child_handler(watched, [&ends](pid_t pid, int status) { ends.emplace_back(pid, status); });
  EXPECT_TRUE(trellik::run_until([&] { return !ends.empty(); }, milliseconds(3000)));
  trellik::run_for(milliseconds(100));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].first, watched);
  EXPECT_TRUE(WIFEXITED(ends[0].second));
  EXPECT_EQ(WEXITSTATUS(ends[0].second), 7);
  // The other child is left for its own parent code to wait for.
  int status = 0;
  // Succeeds only if the notifier left this child alone. Had it waited for any child, the exit
  // status would be gone and waitpid() would return -1.
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_EQ(WEXITSTATUS(status), 9);
}

TEST(Notifier, ChildThatEndedBeforeItsHandlerWasSetIsStillReported) {
  pid_t pid = start_child(3, milliseconds(0));
  ASSERT_GT(pid, 0);
  ::usleep(100000);
  int status = -1;
  // The child's SIGCHLD is expected to have passed by now, so the notifier has to find the waiting
  // exit status without a new signal.
  trellik::set_child_handler(pid, [&status](pid_t, int s) { status = s; });
  EXPECT_TRUE(trellik::run_until([&] { return status != -1; }, milliseconds(2000)));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST(Notifier, ServiceHookGetsTheReadyDescriptors) {
  Pipe first;
  Pipe second;
  bool second_wanted = true;
  std::vector<int> served;
  int periods = 0;
  // The first callable lists the descriptors to watch and is asked again as the loop runs. The
  // second gets those that are ready, or an empty list when a period passes.
  trellik::set_service(
      [&] {
        std::vector<pollfd> set{{first.read_end(), POLLIN, 0}};
        if (second_wanted) set.push_back({second.read_end(), POLLIN, 0});
        return set;
      },
      [&](const std::vector<pollfd> &ready) {
        if (ready.empty()) ++periods;
        for (const pollfd &each : ready)
          if (each.revents & POLLIN) {
            served.push_back(each.fd);
            drain(each.fd);
          }
      },
      milliseconds(10));
  second.put("x");
  EXPECT_TRUE(trellik::run_until([&] { return !served.empty(); }, milliseconds(2000)));
  EXPECT_EQ(served, (std::vector<int>{second.read_end()}));
  // A descriptor the library no longer lists is no longer watched.
  second_wanted = false;
  // Two periods of 10 ms let the loop fetch the shorter list before new bytes arrive.
  trellik::run_for(milliseconds(20));
  // Goes to the dropped pipe before the listed one gets its byte, so a stale watch would show up
  // in `served`.
  second.put("y");
  first.put("z");
  EXPECT_TRUE(trellik::run_until([&] { return served.size() == 2; }, milliseconds(2000)));
  trellik::run_for(milliseconds(50));
  EXPECT_EQ(served, (std::vector<int>{second.read_end(), first.read_end()}));
  // The service is also called every period with nothing ready.
  EXPECT_TRUE(trellik::run_until([&] { return periods >= 2; }, milliseconds(2000)));
  // Both callables hold references to this test's locals, so the service has to go before they do.
  trellik::remove_service();
  periods = 0;
  trellik::run_for(milliseconds(50));
  EXPECT_EQ(periods, 0);
}

TEST(Notifier, ServiceWatchesDescriptorsPastWhatAnFdSetHolds) {
  // Above the 1024 descriptors that an fd_set commonly holds, so waiting with select() could not
  // cover it.
  constexpr int kHighDescriptor = 1500;
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max <= kHighDescriptor) GTEST_SKIP() << "the descriptor limit is too low";
  if (limit.rlim_cur <= kHighDescriptor) {
    // The limit is one more than the highest descriptor: 1500 needs 1501. The raised soft limit
    // stays for the rest of the process.
    limit.rlim_cur = kHighDescriptor + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  Pipe pipe;
  // A second descriptor for the same read end. Pipe does not know of it, so the test closes it
  // itself, after the service is removed.
  const int high = ::dup2(pipe.read_end(), kHighDescriptor);
  ASSERT_EQ(high, kHighDescriptor);
  std::vector<int> served;
  trellik::set_service([&] { return std::vector<pollfd>{{high, POLLIN, 0}}; },
                       [&](const std::vector<pollfd> &ready) {
                         for (const pollfd &each : ready) {
                           served.push_back(each.fd);
                           drain(each.fd);
                         }
                       },
                       milliseconds(1000));
  pipe.put("x");
  EXPECT_TRUE(trellik::run_until([&] { return !served.empty(); }, milliseconds(2000)));
  EXPECT_EQ(served, (std::vector<int>{high}));
  trellik::remove_service();
  ::close(high);
}

TEST(Notifier, SuspendedHandlersWaitAndRunOnResume) {
  Pipe pipe;
  int client = 0;
  std::vector<std::string> order;
  trellik::set_input_handler(pipe.read_end(), [&](int fd) { order.push_back("input " + drain(fd)); });
  trellik::set_signal_handler(SIGUSR2, [&](int) { order.push_back("signal"); });
  trellik::set_timer(&client, microseconds(5000), microseconds(0), [&](const void *) { order.push_back("timer"); });
  // All three handlers are in place first, then each gets its cause while held back: a byte to
  // read, a signal, and a timer due after 5 ms of the 100 ms run.
  trellik::suspend_handlers();
  pipe.put("held");
  ::raise(SIGUSR2);
  trellik::run_for(milliseconds(100));
  EXPECT_TRUE(order.empty()) << "nothing runs while suspended";
  trellik::resume_handlers();
  EXPECT_TRUE(trellik::run_until([&] { return order.size() == 3; }, milliseconds(2000)));
  // The order among the three kinds is left open here; only that each ran once is checked.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::string>{"input held", "signal", "timer"}));
  trellik::remove_input_handler(pipe.read_end());
  trellik::remove_signal_handler(SIGUSR2);
}

}  // namespace
