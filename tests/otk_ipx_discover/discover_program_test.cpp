// otk_ipx_discover as a user runs it: started with an agent on its command
// line, driven with xdotool, ended by the terminate signal while a
// discovery runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "discovery_scratch.h"
#include "export_agent_process.h"

namespace {

using namespace std::chrono_literals;

constexpr const char *kProgram = OTK_BINARY_DIR "/tools/otk_ipx_discover/otk_ipx_discover";
// Where the windows' buttons lie: fixed positions of their panels and items.
constexpr const char *kAddInConfiguration = "360 85";
constexpr const char *kStartInMain = "45 360";

// The result is the status from std::system, where 0 means that the shell command ran and
// succeeded.
int run(const std::string &command) { return std::system(command.c_str()); }

// A file that is absent reads as an empty string, so callers can poll for a log or a process entry
// that may not exist yet.
std::string file_text(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Running, not a zombie waiting to be reaped.
bool running(pid_t pid) {
  // The state letter follows the command name, which stands in parentheses and may itself contain
  // spaces or parentheses. Searching for the last ")" copes with that: in "12 (a) b) S 1" the
  // letter two places after it is S. A process that is gone gives an empty text and counts as not
  // running.
  std::string stat = file_text("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// Tries the condition about every 100 ms for up to 20 seconds and returns false when the time runs
// out, leaving it to the caller to fail the test.
template <class Done>
bool wait_for(Done done) {
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(100ms))
    if (done()) return true;
  return false;
}

pid_t child_of(pid_t parent) {
  // The kernel lists the children of the main thread as numbers separated by spaces, and stoi
  // takes the first. An empty list, or a parent that is gone, gives 0.
  std::string children = file_text("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  return children.empty() ? 0 : static_cast<pid_t>(std::stoi(children));
}

// Ends the program and its discovery process when a case stops half-way.
struct ProgramGuard {
  pid_t pid;
  ~ProgramGuard() {
    // The test sets pid to 0 once it has reaped the program itself, which turns this cleanup off.
    if (pid <= 0) return;
    // The child is looked up while the program still lives, because orphans pass to another parent
    // and could no longer be found through this one.
    if (pid_t discovery = child_of(pid); discovery > 0) ::kill(discovery, SIGKILL);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // A program ended by SIGKILL cannot remove its own log.
    std::remove(("/tmp/Discover" + std::to_string(pid) + ".log").c_str());
  }
};

TEST(DiscoverProgram, CommandLineAgentIsAddedAndRunAndTerminateEndsBothProcesses) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  DiscoveryScratch scratch;
  // The environment is set before the fork, so that the program inherits the hosts file and the
  // notice files.
  setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1);
  const std::string record = scratch.path("notices");
  setenv("TRELLIK_NOTICE_RECORD", record.c_str(), 1);
  setenv("TRELLIK_NOTICE_ANSWERS", scratch.path("answers").c_str(), 1);
  // The agent sends its load in small chunks with a delay, so that the discovery is still under
  // way when the terminate signal comes.
  ExportAgentProcess agent({"--address", "127.31.0.60", "--password", "secret", "--load",
                            exportSample("network_load.exp"), "--chunk", "8", "--delay", "500"});
  ASSERT_TRUE(agent.ready());
  const pid_t program = ::fork();
  if (program == 0) {
    ::execl(kProgram, kProgram, "-n", "SAMPLE", "-i", "127.31.0.60", "-p", "secret", static_cast<char *>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(program, 0);
  ProgramGuard guard{program};
  // exec keeps the process id, so the id returned by fork is also the one in the name of the
  // program's log.
  const std::string log = "/tmp/Discover" + std::to_string(program) + ".log";
  // With --sync, xdotool waits until the window appears, so no further delay is needed before the
  // clicks.
  ASSERT_EQ(run("xdotool search --sync --onlyvisible --name '^IPX Discover Tool Configuration$' > /dev/null"), 0);
  ASSERT_EQ(run("xdotool search --sync --onlyvisible --name '^IPX Discover Tool$' > /dev/null"), 0);
  EXPECT_EQ(file_text("/proc/" + std::to_string(program) + "/cmdline").find("secret"), std::string::npos)
      << "the password is blanked in the argument vector";
  // No window manager: the main window is moved off the other first.
  ASSERT_EQ(run("xdotool search --onlyvisible --name '^IPX Discover Tool$' windowmove --sync %1 620 0"), 0);
  // The command line only fills in the form. Add has to be clicked before Start, or there would be
  // no agent to run.
  ASSERT_EQ(run(std::string("xdotool search --onlyvisible --name '^IPX Discover Tool Configuration$' "
                            "mousemove --sync --window %1 ") + kAddInConfiguration + " click 1"),
            0);
  ASSERT_EQ(run(std::string("xdotool search --onlyvisible --name '^IPX Discover Tool$' mousemove --sync --window %1 ") +
                kStartInMain + " click 1"),
            0);
  pid_t discovery = 0;
  ASSERT_TRUE(wait_for([&] { return (discovery = child_of(program)) > 0; }));
  EXPECT_TRUE(wait_for([&] { return file_text(log).find("Start to load NetWare Export Services SAMPLE") !=
                                    std::string::npos; }))
      << file_text(log);
  EXPECT_EQ(file_text(record), "") << "the form held every field the agent needs";
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  int status = -1;
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  // The program has been reaped and its id may be used again, so the guard must not signal it.
  guard.pid = 0;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The discovery process is a grandchild, which waitpid cannot wait for here, so its state is
  // polled. A zombie counts as ended.
  EXPECT_TRUE(wait_for([&] { return !running(discovery); })) << "the discovery process is killed";
  struct stat info;
  EXPECT_NE(::stat(log.c_str(), &info), 0) << "the console log file is removed";
}

}  // namespace
