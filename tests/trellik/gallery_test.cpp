// The gallery program as a user runs it: started on the display, clicked
// with XTest through xdotool, ended by a signal that its notifier handles.
#include "xtest_driver.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "gallery.h"

namespace {

struct Program {
  pid_t pid = -1;
  int output = -1;
  std::string seen;

  explicit Program(const char *path) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::execl(path, path, static_cast<char *>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    output = fds[0];
  }
  ~Program() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (output >= 0) ::close(output);
  }
  // Reads the program's lines until `line` has come, for at most five seconds.
  bool wait_line(const std::string &line) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.find(line + "\n") == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      pollfd ready{output, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      char buffer[256];
      ssize_t got = ::read(output, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }
  int wait_exit() {
    int status = -1;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

int run(const std::string &command) { return std::system(command.c_str()); }

TEST(GalleryProgram, RunsTakesAClickAndEndsOnTerminate) {
  REQUIRE_DISPLAY();
  // The same window built here tells where its button lies.
  gallery::Gallery &here = gallery::build(OTK_SOURCE_DIR "/testing/icons", [](const std::string &) {});
  const int x = here.press->x() + here.press->width() / 2;
  const int y = here.press->y() + here.press->height() / 2;
  Program gallery(OTK_BINARY_DIR "/testing/trellik_gallery/trellik_gallery");
  ASSERT_GT(gallery.pid, 0);
  ASSERT_EQ(run("xdotool search --sync --name '^Trellik Gallery$' > /dev/null"), 0);
  ASSERT_EQ(run("xdotool search --name '^Trellik Gallery$' mousemove --sync --window %1 " + std::to_string(x) + " " +
                std::to_string(y) + " click 1"),
            0);
  EXPECT_TRUE(gallery.wait_line("press")) << gallery.seen;
  ASSERT_EQ(::kill(gallery.pid, SIGTERM), 0);
  EXPECT_TRUE(gallery.wait_line("destroyed")) << gallery.seen;
  int status = gallery.wait_exit();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
