// What the grouping and netmask pop-up tests share: a seeded database, the
// process context showing one view, a Layout dialog with its graph, and a
// frame standing in for the Layout frame that owns the pop-ups.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKDlgLayout.h"
#include "OTKMain.h"
#include "trellik/frame.h"
#include "trellik/scroll_list.h"
#include "vmr_test_support.h"
#include "../trellik/xtest_driver.h"

namespace vmr_test {

class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xtest::open_display()) GTEST_SKIP() << "no X display";
    // Notices are answered from a script and recorded, never shown.
    answers_ = environment_.home() + "/answers";
    record_ = environment_.home() + "/notices";
    std::ofstream(answers_) << "Ok\nOk\nOk\n";
    ::setenv("TRELLIK_NOTICE_ANSWERS", answers_.c_str(), 1);
    ::setenv("TRELLIK_NOTICE_RECORD", record_.c_str(), 1);
    ASSERT_TRUE(environment_.load("grouping.otk"));
    ASSERT_TRUE(otkdb_open());
    main_.readHomeDirectory();
    main_.readDefaultFileNames();
    show("Campus");
    // Consoles other tests put on the display are never taken for this one.
    main_.pOTKConsole()->pMatchWMCommandXPropString()->pString("no-console-of-this-test");
    layout_ = std::make_unique<OTKDlgLayout>();
    layout_->pOTKDigraph(main_.newOTKDigraph(kDialogLayout, kStyleFromFile, 1, 0, nullptr));
    pOTKDlgLayoutGlobal = layout_.get();
    layoutFrame_ = layout_frame();
    layoutFrame_->set_left_footer("");
  }

  // One Layout frame and one set of pop-ups for the whole run, as the program has.
  static trellik::Frame *layout_frame() {
    static trellik::Frame *frame = trellik::Frame::create({.title = "Layout", .width = 520, .height = 380, .footer = true});
    return frame;
  }

  void TearDown() override {
    pOTKDlgLayoutGlobal = nullptr;
    layout_.reset();
    ::unsetenv("TRELLIK_NOTICE_ANSWERS");
    ::unsetenv("TRELLIK_NOTICE_RECORD");
  }

  std::string recorded_notices() const {
    std::ifstream in(record_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void show(const char *view) { main_.pOTKConsole()->pCurrentOTKViewName()->pString(view); }

  TestEnvironment environment_;
  OTKMain main_;
  std::unique_ptr<OTKDlgLayout> layout_;
  trellik::Frame *layoutFrame_ = nullptr;
  std::string answers_;
  std::string record_;
};

}  // namespace vmr_test
