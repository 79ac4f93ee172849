// What the print window's tests share: a seeded database, the stand-in
// console showing a view, the print window open in this process, and notices
// answered from a script and recorded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKPSControl.h"
#include "console_harness.h"
#include "print_window_driver.h"
#include "program_run.h"
#include "test_display.h"
#include "vmr_test_support.h"

namespace vmr_test {

// Notices of the whole test program go through one script and one record:
// the toolkit counts answers per process.
class ScriptedNotices {
 public:
  ScriptedNotices() {
    setenv("TRELLIK_NOTICE_RECORD", record_path().c_str(), 1);
    setenv("TRELLIK_NOTICE_ANSWERS", answers_path().c_str(), 1);
    mark_ = recorded().size();
  }
  // The answers (button labels) for the next notices, in order; any other
  // notice takes its default.
  void answer(const std::vector<std::string> &labels) const {
    std::ofstream out(answers_path(), std::ios::trunc);
    for (std::size_t i = 0; i < recorded().size(); ++i) out << "\n";
    for (const std::string &label : labels) out << label << "\n";
  }
  // The notices shown since this object was made: text, then a tab and each button.
  std::vector<std::string> shown() const {
    std::vector<std::string> all = recorded();
    return std::vector<std::string>(all.begin() + static_cast<long>(mark_), all.end());
  }

 private:
  static const std::string &folder() {
    static TemporaryFolder notices;
    return notices.path();
  }
  static std::string record_path() { return folder() + "/record"; }
  static std::string answers_path() { return folder() + "/answers"; }
  static std::vector<std::string> recorded() {
    std::ifstream in(record_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::size_t mark_ = 0;
};

// A notice's text as the record holds it: line ends written \n.
inline std::string recorded_text(const std::string &text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

class PrintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    open_test_display();
    if (!trellik::has_display()) GTEST_SKIP() << "no X display";
    setenv("OTK_NAME", "tester", 1);
    ASSERT_TRUE(environment_.load("print_run.otk"));
    std::ofstream(environment_.home() + "/.OTKdefaults")
        << "otk.console.iconpath_2.x: " << OTK_SOURCE_DIR << "/share/icons\n";
    console_ = std::make_unique<otk_testing::ConsoleWindow>(
        std::vector<std::string>{"-title", "Ostrak Manager (tester): Net-1"});
    ASSERT_TRUE(console_->running());
    window_ = std::make_unique<vmr_print::PrintWindow>();
    ASSERT_TRUE(window_->open());
  }
  void TearDown() override { window_.reset(); }

  otkdlgprint_window1_objects &controls() { return window_->controls(); }
  OTKPSControl &settings() { return *OTKPSControlCastDown(window_->dialog().pOTKDigraph()->pPSControl()); }
  std::string settings_file() const { return environment_.home() + "/.VMRdefaults/print"; }
  bool show_view(const std::string &view) { return console_->send("title Ostrak Manager (tester): " + view); }

  TestEnvironment environment_;
  ScriptedNotices notices_;
  std::unique_ptr<otk_testing::ConsoleWindow> console_;
  std::unique_ptr<vmr_print::PrintWindow> window_;
};

}  // namespace vmr_test
