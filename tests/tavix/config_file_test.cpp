/*
 * Checks how tavix::config_value finds the value of a key in a text file of lines. A table gives
 * the text of each file, the key asked for and the answer expected; one parameterised test writes
 * each entry to a temporary file and compares the answer. A separate test asks about a path that
 * does not exist.
 */
#include "config_file.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "kill_harness.h"

namespace {

struct ConfigCase {
  const char *name;
  const char *content;
  const char *key;
  // nullopt means that no value was found, which differs from an empty string.
  std::optional<std::string> expected;
};

// The first line with the exact key decides, even when it has no value: "key without value"
// expects nullopt although a later line gives /later. Blanks around a value are dropped, those
// inside it are kept.
const ConfigCase kConfigCases[] = {
    {"plain", "activity-log /var/log/a.log\n", "activity-log", "/var/log/a.log"},
    {"tabs and trailing blanks", "\tactivity-log\t /a b/c.log \t\n", "activity-log", "/a b/c.log"},
    {"carriage return", "activity-log /x.log\r\n", "activity-log", "/x.log"},
    {"among others", "other 1\nactivity-log /y.log\nlast 2\n", "activity-log", "/y.log"},
    {"first line wins", "activity-log /first\nactivity-log /second\n", "activity-log", "/first"},
    {"comment line", "# activity-log /commented\n", "activity-log", std::nullopt},
    {"indented comment", "   #activity-log /commented\nactivity-log /real\n", "activity-log", "/real"},
    {"hash inside a value", "activity-log /logs/#1\n", "activity-log", "/logs/#1"},
    {"longer key is another key", "activity-log-old /old\n", "activity-log", std::nullopt},
    {"key as a prefix of ours", "activity /short\n", "activity-log", std::nullopt},
    {"key without value", "activity-log\nactivity-log /later\n", "activity-log", std::nullopt},
    {"key with blanks only", "activity-log   \n", "activity-log", std::nullopt},
    {"last line without newline", "a 1\nactivity-log /end", "activity-log", "/end"},
    {"empty file", "", "activity-log", std::nullopt},
    {"empty key asked", " value\n", "", std::nullopt},
};

void PrintTo(const ConfigCase &c, std::ostream *out) { *out << c.name; }

class ConfigFileTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFileTest, FindsTheKeysValue) {
  char path[] = "/tmp/otk_conf_test.XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // mkstemp serves only to claim a unique name; the text is written through a stream.
  close(fd);
  // The unnamed stream is closed at the end of this statement, so the text is in the file before
  // config_value reads it.
  std::ofstream(path) << GetParam().content;
  EXPECT_EQ(tavix::config_value(path, GetParam().key), GetParam().expected);
  unlink(path);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigFileTest, testing::ValuesIn(kConfigCases),
                         [](const auto &info) { return kill_harness::case_name(info.param.name); });

TEST(ConfigFile, MissingFileHasNoValues) {
  EXPECT_EQ(tavix::config_value("/nonexistent/otk.conf", "activity-log"), std::nullopt);
}

}  // namespace
