// The discovery tool's two windows built in the test process, as the program
// builds them, shown side by side on the test display and driven with XTest.
// Notices are answered from an empty script (their default, "Continue") and
// recorded, so a case can read back which notices came.
#pragma once

#include "../trellik/xtest_driver.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "discover_base_objects.h"
#include "global.h"
#include "properties_handlers.h"
#include "properties_objects.h"
#include "trellik_main.h"

class DiscoverWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string base = "/tmp/otk_discwin_" + std::to_string(::getpid());
    answers_ = base + ".answers";
    record_ = base + ".notices";
    std::ofstream{answers_};
    setenv("TRELLIK_NOTICE_ANSWERS", answers_.c_str(), 1);
    setenv("TRELLIK_NOTICE_RECORD", record_.c_str(), 1);
    if (!global.init() || !xtest::open_display()) return;
    build_discover_windows();
    // There is no window manager: the main window goes beside the other.
    Discover_base.base->move(kMainWindowX, 0);
    xtest::show(*Discover_base.base);
    xtest::show(*Discover_properties.properties);
  }
  static void TearDownTestSuite() {
    std::remove(answers_.c_str());
    std::remove(record_.c_str());
    ::unlink(global.logFileName);
  }

  void SetUp() override {
    REQUIRE_DISPLAY();
    list.clear();
    controls().scroll_list->clear();
    reset_callback(*controls().reset_button);
    controls().schedule_discover->set_value(0);
    controls().set_schedule_active(false);
    controls().dateFormat = 0;
    Discover_base.output->clear();
    std::ofstream{record_};
  }

  static discover_properties_objects &controls() { return Discover_properties.controls; }

  // The texts of the notices shown since the case began.
  static std::vector<std::string> notices() {
    std::vector<std::string> texts;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) texts.push_back(line.substr(0, line.find('\t')));
    return texts;
  }

  // Puts a text into a field and presses Return in it, as a user would.
  static void enter(trellik::TextField &field, const std::string &text) {
    field.set_value(text);
    xtest::focus(field.control());
    xtest::press(XK_Return);
  }

  static void click(trellik::Item &item) { xtest::click(item.control()); }

  // Fills the agent fields and presses "  Add ".
  static void add_agent(const std::string &name, const std::string &ip, const std::string &password) {
    controls().server_name->set_value(name);
    controls().ip_address->set_value(ip);
    controls().nxis_passwd->set_value(password);
    controls().confirm_passwd->set_value(password);
    click(*controls().add_button);
  }

  static constexpr int kMainWindowX = 440;
  static inline std::string answers_;
  static inline std::string record_;
};
