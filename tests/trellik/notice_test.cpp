// Notices: answered by a script, printed in batch runs without blocking,
// and answered on the display while the program's handlers wait.
#include "xtest_driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "trellik/frame.h"
#include "trellik/notice.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScriptedNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    answers_ = ::testing::TempDir() + "trellik_answers";
    record_ = ::testing::TempDir() + "trellik_record";
    std::remove(record_.c_str());
    std::ofstream(answers_) << "No\nnot a button\n";
    ::setenv("TRELLIK_NOTICE_ANSWERS", answers_.c_str(), 1);
    ::setenv("TRELLIK_NOTICE_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TRELLIK_NOTICE_ANSWERS");
    ::unsetenv("TRELLIK_NOTICE_RECORD");
    std::remove(answers_.c_str());
    std::remove(record_.c_str());
  }
  std::string answers_;
  std::string record_;
};

TEST_F(ScriptedNotices, AnswersInTurnAndRecordsEveryText) {
  trellik::NoticeOptions question{.text = "Vimmar:\n\nDo you want to continue?\n", .buttons = {"Yes", "No"}};
  EXPECT_EQ(trellik::show_notice(question), 1) << "the script says No";
  question.default_button = 1;
  EXPECT_EQ(trellik::show_notice(question), 1) << "an answer that names no button takes the default";
  trellik::NoticeOptions ok{.text = "50% done\tnow", .buttons = {"Ok"}};
  EXPECT_EQ(trellik::show_notice(ok), 0) << "past the end of the script: the default";
  EXPECT_EQ(read_file(record_),
            "Vimmar:\\n\\nDo you want to continue?\\n\tYes\tNo\n"
            "Vimmar:\\n\\nDo you want to continue?\\n\tYes\tNo\n"
            "50% done\\tnow\tOk\n");
}

TEST(Notices, WithoutButtonsCannotBeShown) {
  EXPECT_EQ(trellik::show_notice({.text = "nothing to press"}), trellik::kNoticeNotShown);
}

// Runs `body` with standard error going to a file, and returns what it wrote.
std::string capture_stderr(const std::function<void()> &body) {
  std::string path = ::testing::TempDir() + "trellik_stderr";
  int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  int saved = ::dup(2);
  std::fflush(stderr);
  ::dup2(file, 2);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::string text = read_file(path);
  std::remove(path.c_str());
  return text;
}

TEST(Notices, BatchNoticeGoesToStandardErrorWithTheDefaultAnswer) {
  trellik::set_batch(true);
  int answer = -1;
  auto started = std::chrono::steady_clock::now();
  std::string printed = capture_stderr([&answer] {
    answer = trellik::show_notice(
        {.text = "Output file '%s %d' exists.", .buttons = {"Yes", "No"}, .default_button = 1});
  });
  auto took = std::chrono::steady_clock::now() - started;
  trellik::set_batch(false);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(printed, "Output file '%s %d' exists.\n") << "printed as it stands, never as a format";
  EXPECT_LT(took, std::chrono::seconds(5)) << "a batch notice never waits for an answer";
}

// A helper process answers the notice with a key, as a user would.
pid_t answer_later(const char *key) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The key goes through XTest to the focused notice, not as a sent event.
  std::string script = std::string("xdotool search --sync --onlyvisible --name '^Notice$' windowfocus --sync && sleep 0.2 && xdotool key ") + key;
  ::execlp("sh", "sh", "-c", script.c_str(), static_cast<char *>(nullptr));
  ::_exit(127);
}

struct KeyCase {
  const char *key;
  int answer;
};

TEST(Notices, ShownNoticeTakesTheUsersAnswerWhileTimersWait) {
  REQUIRE_DISPLAY();
  trellik::Frame *owner = trellik::Frame::create({.title = "Owner", .width = 300, .height = 200});
  xtest::show(*owner);
  // A busy owner (a button's work in progress) still lets its notice be answered.
  owner->set_busy(true);
  // A notice nobody answers would wait for ever: the alarm ends the test instead.
  ::alarm(60);
  for (KeyCase c : {KeyCase{"Return", 0}, KeyCase{"Escape", 1}}) {
    SCOPED_TRACE(c.key);
    int client = 0;
    bool fired = false;
    trellik::set_timer(&client, microseconds(1000), microseconds(0), [&fired](const void *) { fired = true; });
    pid_t helper = answer_later(c.key);
    ASSERT_GT(helper, 0);
    int answer = trellik::show_notice({.owner = owner, .text = "Do you want to continue?", .buttons = {"Yes", "No"}});
    EXPECT_EQ(answer, c.answer);
    EXPECT_FALSE(fired) << "the timer waited while the notice was up";
    EXPECT_TRUE(xtest::wait_for([&fired] { return fired; }));
    int status = 0;
    ::waitpid(helper, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ::alarm(0);
  owner->destroy();
}

}  // namespace
