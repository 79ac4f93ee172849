// Notices: modal questions with one to three buttons and their own event
// loop. While a notice is up the program's timers, input, signal and RPC
// handlers wait.
//
// For tests, TRELLIK_NOTICE_ANSWERS names a file of answers, one a line (the
// label of the button to press; any other line takes the default), and
// TRELLIK_NOTICE_RECORD a file to which every notice's text is appended.
// Scripted notices are answered without being shown. In a run without windows
// (batch) the text goes to standard error and the default answer is taken.
#pragma once

#include <string>
#include <vector>

namespace trellik {

class Frame;

inline constexpr int kNoticeMaxButtons = 3;
// What show_notice answers when there was no button to show.
inline constexpr int kNoticeNotShown = -1;

struct NoticeOptions {
  Frame *owner = nullptr;  // centred over it; null: centred on the screen
  std::string text{};
  std::vector<std::string> buttons{};  // one to three
  int default_button = 0;
};

// The index of the button chosen (0 for the first); kNoticeNotShown when the
// notice could not be shown.
int show_notice(const NoticeOptions &options);

}  // namespace trellik
