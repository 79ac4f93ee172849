// "Start Discover" and "Stop Discover" from the main window: the discovery
// process runs against the test export agent, its console lines come back
// through the console pipe into the pane, and the window returns to idle
// when the process ends by itself or is stopped.
#include "discover_windows_fixture.h"

#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <sstream>

#include "discover_process.h"
#include "discovery_scratch.h"
#include "export_agent_process.h"

namespace {

using std::chrono::milliseconds;
using DiscoveryProcess = DiscoverWindows;

// Clicks the button that starts and stops discovery and follows the effect in the pane text, the
// button label and the pipe and process fields of the shared global object. Cases on DiscoveryRun
// start a real process, so they wait with xtest::wait_for until its output or its end has been
// handled. The other two need no process: one checks a refused start, the other feeds outfunc by
// hand. The window fixture does not reset the global pipe fields between cases.
constexpr milliseconds kRunLimit(30000);
constexpr const char *kDone = "IPX Discovery Done\n \n";
constexpr const char *kStopped = "\nIPX Discover Stopped.\n";

std::string pane_text() { return Discover_base.output->text(); }
bool pane_holds(const std::string &text) { return pane_text().find(text) != std::string::npos; }
// One button both starts and stops a run, so its label tells which of the two the next click would
// do.
bool idle() { return Discover_base.discover->label() == "Start Discover"; }
// F_GETFD fails with -1 on a descriptor that is not open. A number taken again by a later open
// would read as open.
bool fd_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// The search resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string log_text() {
  std::ifstream in(global.logFileName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DiscoveryRun : public DiscoveryProcess {
 protected:
  void SetUp() override {
    DiscoveryProcess::SetUp();
    setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1);
  }
  void TearDown() override {
    // A case that failed half-way must not leave its process running.
    if (global.childPid > 0 && !idle()) click(*Discover_base.discover);
  }
  DiscoveryScratch scratch;
};

TEST_F(DiscoveryProcess, StartWithAnEmptyListShowsTheNoticeAndStartsNothing) {
  click(*Discover_base.discover);
  EXPECT_EQ(notices(), std::vector<std::string>{"No netware export service agents to talk to !"});
  EXPECT_TRUE(idle());
  // A refused start must leave no trace: no child process, and both pipes still at -1, the value
  // of a pipe that does not exist.
  EXPECT_EQ(global.childPid, 0);
  EXPECT_EQ(global.consolePipe[0], -1);
  EXPECT_EQ(global.serverPipe[1], -1);
}

TEST_F(DiscoveryRun, ARunShowsItsLinesEndsByItselfAndTheNextStartReusesThePipes) {
  ExportAgentProcess agent({"--address", "127.31.0.50", "--password", "secret", "--load",
                            exportSample("network_load.exp"), "--count", "2"});
  ASSERT_TRUE(agent.ready());
  add_agent("SAMPLE", "127.31.0.50", "secret");
  click(*Discover_base.discover);
  EXPECT_EQ(Discover_base.discover->label(), "Stop Discover");
  EXPECT_GT(global.childPid, 0);
  EXPECT_FALSE(controls().add_button->active());
  EXPECT_FALSE(controls().server_name->active());
  // Both descriptors are noted while the run is live. Finding the same numbers after the next
  // start shows that a run which ends by itself keeps its pipes.
  const int console_read = global.consolePipe[0];
  const int server_write = global.serverPipe[1];
  ASSERT_TRUE(xtest::wait_for(idle, kRunLimit)) << pane_text();
  EXPECT_TRUE(pane_holds("IPX Discover  : Start to load NetWare Export Services SAMPLE's database at ")) << pane_text();
  EXPECT_TRUE(pane_holds("IPX Discover  : Added IPX-Internetwork to OTK Database\n"));
  EXPECT_TRUE(pane_holds("IPX Discover  : The load operation completed at "));
  EXPECT_TRUE(pane_holds(kDone));
  EXPECT_FALSE(pane_holds("secret")) << "the password is never shown";
  EXPECT_EQ(global.childPid, 0);
  EXPECT_TRUE(controls().add_button->active());
  EXPECT_TRUE(controls().server_name->active());
  EXPECT_FALSE(controls().start_date->active()) << "the schedule stays closed";
  // The second run uses the same pipes and adds nothing new.
  click(*Discover_base.discover);
  EXPECT_EQ(global.consolePipe[0], console_read);
  EXPECT_EQ(global.serverPipe[1], server_write);
  ASSERT_TRUE(xtest::wait_for(idle, kRunLimit)) << pane_text();
  EXPECT_EQ(count_of(pane_text(), kDone), 2u) << pane_text();
  // The pane is not cleared between the runs, so it holds the first run's one added line and none
  // from the second: 1 + 0.
  EXPECT_EQ(count_of(pane_text(), "Added IPX-Internetwork"), 1u);
  EXPECT_EQ(log_text(), pane_text()) << "the console log holds what the pane showed";
}

TEST_F(DiscoveryRun, StopKillsTheRunShowsTheStoppedLineAndTheNextStartMakesNewPipes) {
  // A slow agent keeps the run going until it is stopped.
  ExportAgentProcess agent({"--address", "127.31.0.51", "--load", exportSample("network_load.exp"), "--chunk",
                            "8", "--delay", "500"});
  ASSERT_TRUE(agent.ready());
  add_agent("SLOW", "127.31.0.51", "pw");
  click(*Discover_base.discover);
  // Waiting for this line makes sure the process is well under way before the second click stops
  // it.
  ASSERT_TRUE(xtest::wait_for([] { return pane_holds("Start to load NetWare Export Services SLOW"); }, kRunLimit));
  // Stopping sets the pipe fields to -1, so the process id and the descriptor are saved first. A
  // killed child still answers signal 0 until it is waited for, so the later probe on this id
  // proves both.
  const pid_t child = global.childPid;
  const int old_console = global.consolePipe[0];
  click(*Discover_base.discover);
  EXPECT_TRUE(idle());
  EXPECT_EQ(global.consolePipe[0], -1);
  EXPECT_EQ(global.consolePipe[1], -1);
  EXPECT_EQ(global.serverPipe[0], -1);
  EXPECT_TRUE(controls().add_button->active());
  EXPECT_EQ(controls().scroll_list->row_count(), 1) << "the list still holds its agent";
  EXPECT_TRUE(xtest::wait_for([] { return pane_holds(kStopped); })) << pane_text();
  EXPECT_FALSE(pane_holds(kDone));
  // The process is killed and waited for; the pipe set aside is closed once drained.
  EXPECT_TRUE(xtest::wait_for([child] { return ::kill(child, 0) != 0; }));
  EXPECT_TRUE(xtest::wait_for([old_console] { return !fd_open(old_console); }));
  click(*Discover_base.discover);
  EXPECT_EQ(Discover_base.discover->label(), "Stop Discover");
  EXPECT_NE(global.consolePipe[0], -1);
  EXPECT_NE(global.childPid, child);
  click(*Discover_base.discover);
  EXPECT_TRUE(xtest::wait_for([] { return count_of(pane_text(), kStopped) == 2; })) << pane_text();
}

TEST_F(DiscoveryProcess, ThePaneIsEmptiedOnceMoreThanTheLimitHasBeenShown) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Lines of 80 bytes are added until the block holds 50000 bytes, which is 625 lines. That fits
  // into the default 65536 bytes of a Linux pipe, so the write returns before outfunc has read
  // anything.
  std::string block;
  while (block.size() < 50000) block += std::string(79, 'x') + "\n";
  // The loop ends once the bytes shown exceed the limit, at most one block beyond it. With a limit
  // of 100000, for example, it would take three blocks.
  for (int shown = 0; shown <= global.consoleLimit; shown += static_cast<int>(block.size())) {
    ASSERT_EQ(::write(ends[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
    outfunc(ends[0]);
  }
  EXPECT_GT(console_byte_count(), global.consoleLimit);
  EXPECT_LE(Discover_base.output->length(), static_cast<std::size_t>(global.consoleLimit));
  ASSERT_EQ(::write(ends[1], "next\n", 5), 5);
  outfunc(ends[0]);
  // The output after the overrun starts in an emptied pane and the counter restarts with it, so
  // both hold just these five bytes.
  EXPECT_EQ(pane_text(), "next\n");
  EXPECT_EQ(console_byte_count(), 5);
  // A pipe whose writers are gone is closed at its end.
  ::close(ends[1]);
  outfunc(ends[0]);
  EXPECT_FALSE(fd_open(ends[0]));
}

}  // namespace
