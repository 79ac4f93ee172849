// The notifier's order under Xvfb: X events that wait are served before
// descriptor input that keeps coming.
#include "xtest_driver.h"

#include <unistd.h>

#include <string>

#include "trellik/event.h"
#include "trellik/frame.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

namespace {

constexpr int kBacklogBytes = 200;

TEST(Scheduling, AnXEventWaitingComesBeforeABacklogOfDescriptorInput) {
  REQUIRE_DISPLAY();
  trellik::Frame *frame = trellik::Frame::create({.title = "Scheduling", .width = 200, .height = 100});
  xtest::show(*frame);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string backlog(kBacklogBytes, 'x');
  ASSERT_EQ(write(ends[1], backlog.data(), backlog.size()), kBacklogBytes);
  // One byte a call: every byte is a pass of the loop.
  int bytes_read = 0;
  trellik::set_input_handler(ends[0], [&bytes_read](int fd) {
    char byte = 0;
    if (read(fd, &byte, 1) == 1) ++bytes_read;
  });
  int bytes_read_before_message = -1;
  frame->set_event_interposer([&](trellik::Frame &, const trellik::Event &event) {
    if (event.kind() == trellik::EventKind::client_message) bytes_read_before_message = bytes_read;
  });
  ASSERT_TRUE(frame->send_client_message("Testing", "now"));
  trellik::sync();

  EXPECT_TRUE(xtest::wait_for([&] { return bytes_read_before_message >= 0; }));
  EXPECT_EQ(bytes_read_before_message, 0);
  EXPECT_TRUE(xtest::wait_for([&] { return bytes_read == kBacklogBytes; }));
  trellik::remove_input_handler(ends[0]);
  close(ends[0]);
  close(ends[1]);
  frame->destroy();
}

}  // namespace
