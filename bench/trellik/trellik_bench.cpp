// Figures of the toolkit layer: icon reading, the notifier's turn-around on
// a pipe, filling a scroll list and re-arranging a column of items. A plain
// program: it prints one line per figure.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/icon_file.h"
#include "trellik/notifier.h"
#include "trellik/panel.h"
#include "trellik/scroll_list.h"
#include "trellik/text_field.h"
#include "trellik/toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock is read when this is called, so call it straight after the timed work. The elapsed
// time is divided by count, which must not be zero.
double microseconds_since(Clock::time_point start, int count) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

void icon_reading() {
  constexpr int kLoads = 2000;
  auto start = Clock::now();
  // The directory macro must expand to a string literal, because it is joined to the file name at
  // compile time.
  for (int i = 0; i < kLoads; ++i) trellik::icon_load(OTK_SOURCE_DIR "/testing/icons/gallery.icon");
  std::printf("icon_load 64x64 file:            %8.2f us per icon\n", microseconds_since(start, kLoads));
}

// One byte circulates through a single pipe, so each round is one wake-up of the handler plus one
// read and usually one write.
void pipe_turnaround() {
  constexpr int kRounds = 5000;
  int fds[2];
  if (::pipe(fds) != 0) return;
  int rounds = 0;
  trellik::set_input_handler(fds[0], [&](int fd) {
    char byte;
    // A round counts only after a successful read, and the last one writes nothing back: the
    // starting byte plus 4999 rewrites give 5000 reads and leave the pipe empty.
    if (::read(fd, &byte, 1) == 1 && ++rounds < kRounds) (void)!::write(fds[1], &byte, 1);
  });
  auto start = Clock::now();
  (void)!::write(fds[1], "x", 1);
  trellik::run_until([&] { return rounds >= kRounds; }, std::chrono::seconds(30));
  std::printf("input handler turn-around:       %8.2f us per byte\n", microseconds_since(start, kRounds));
  // The handler refers to locals of this function and to this descriptor, so it is removed before
  // either goes away.
  trellik::remove_input_handler(fds[0]);
  ::close(fds[0]);
  ::close(fds[1]);
}

void list_and_column() {
  trellik::Frame *frame = trellik::Frame::create({.title = "bench", .width = 600, .height = 500});
  trellik::Panel *panel = trellik::Panel::create(*frame, {});
  trellik::ScrollList *list = trellik::ScrollList::create(*panel, {.item = {.x = 300, .y = 10}, .rows_shown = 10});
  constexpr int kRows = 2000;
  auto start = Clock::now();
  // Building each row's string is part of the measured time.
  for (int i = 0; i < kRows; ++i) list->insert(-1, "element-" + std::to_string(i) + "      10.0.0.1", trellik::TextStyle::fixed);
  std::printf("scroll list insert (2000 rows):  %8.2f us per row\n", microseconds_since(start, kRows));
  start = Clock::now();
  list->clear();
  std::printf("scroll list clear (2000 rows):   %8.2f us per row\n", microseconds_since(start, kRows));

  std::vector<trellik::Placeable *> fields;
  for (int i = 0; i < 20; ++i)
    fields.push_back(trellik::TextField::create(*panel, {.item = {.x = 5, .y = 5, .label = "Field " + std::to_string(i) + ":"}}));
  trellik::Group::create(*panel, {.layout = trellik::GroupLayout::column, .members = fields, .x = 10, .y = 10,
                                  .spacing = 4, .align = trellik::GroupAlign::labels});
  constexpr int kChanges = 200;
  start = Clock::now();
  // The text differs on every call: the field starts as "Field 0:", i = 0 sets the longer label, i
  // = 1 the short one again.
  for (int i = 0; i < kChanges; ++i)
    static_cast<trellik::TextField *>(fields[0])->set_label(i % 2 ? "Field 0:" : "A longer field label:");
  std::printf("label change, column of 20:      %8.2f us per change\n", microseconds_since(start, kChanges));
  frame->destroy();
}

}  // namespace

int main(int argc, char **argv) {
  // These two figures run before the toolkit is initialized, so they are printed even without a
  // display.
  icon_reading();
  pipe_turnaround();
  if (!trellik::initialize(argc, argv, "TrellikBench")) {
    std::printf("no display: list and group figures left out\n");
    return 0;
  }
  list_and_column();
  return 0;
}
