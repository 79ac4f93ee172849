/*
 * Checks how the user's name, the catalogue directory, the numeric locale and host addresses
 * follow from environment variables and a hosts file. Each test sets the variables it reads before
 * it calls the library, because setenv and unsetenv act on the whole process and a value set here
 * outlasts its test.
 */
#include "common/catalog.h"
#include "common/host_names.h"
#include "common/user_name.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

struct UserNameCase {
  const char *otk_name, *user, *logname;
  otk::UserNameSources sources;
  std::optional<std::string> expected;
};

// A null value removes the variable, while "" sets it to the empty string, and the cases below
// tell the two apart.
void set_or_unset(const char *variable, const char *value) {
  if (value) setenv(variable, value, 1);
  else unsetenv(variable);
}

TEST(UserName, TakesTheFirstVariableSet) {
  using S = otk::UserNameSources;
  // LOGNAME counts only when the sources ask for it, so the third and fourth rows differ. In the
  // last row an empty OTK_NAME still counts as set and hides USER.
  const UserNameCase cases[] = {
      {"otk", "user", "log", S::OtkNameThenUser, "otk"},
      {nullptr, "user", "log", S::OtkNameThenUser, "user"},
      {nullptr, nullptr, "log", S::OtkNameThenUser, std::nullopt},
      {nullptr, nullptr, "log", S::OtkNameThenUserThenLogname, "log"},
      {nullptr, nullptr, nullptr, S::OtkNameThenUserThenLogname, std::nullopt},
      {"", "user", nullptr, S::OtkNameThenUser, ""},
  };
  for (const auto &c : cases) {
    set_or_unset("OTK_NAME", c.otk_name);
    set_or_unset("USER", c.user);
    set_or_unset("LOGNAME", c.logname);
    EXPECT_EQ(otk::user_name(c.sources), c.expected);
  }
}

TEST(Catalog, LocaleDirectoryFollowsOtkhome) {
  setenv("OTKHOME", "/srv/otk", 1);
  EXPECT_EQ(otk::locale_directory(), "/srv/otk/lib/locale");
  unsetenv("OTKHOME");
  EXPECT_EQ(otk::locale_directory(), "/opt/QRVNtool/otk/lib/locale");
}

TEST(Catalog, NumericLocaleStaysC) {
  setenv("LC_ALL", "C.UTF-8", 1);
  otk::set_locale_and_bind_domains({"EXTRA_DOMAIN"});
  char text[32];
  // printf takes its decimal sign from the numeric locale; one with a decimal comma would give
  // "1,5".
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
}

TEST(HostNames, AnswersFromTheHostsFileOnly) {
  const std::string file = testing::TempDir() + "otk_hosts";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the first lookup.
  std::ofstream(file) << "# test hosts\n127.0.0.5 fs-alpha alias\n127.0.0.6\tfs-beta # comment\n";
  setenv("OTK_HOSTS_FILE", file.c_str(), 1);
  EXPECT_EQ(otk::host_name_of("127.0.0.5"), "fs-alpha");
  EXPECT_EQ(otk::host_name_of("127.0.0.6"), "fs-beta");
  EXPECT_EQ(otk::host_name_of("127.0.0.7"), std::nullopt);
  EXPECT_EQ(otk::host_name_of("not an address"), std::nullopt);

  // Names and aliases give their address; an address written out is itself.
  const std::pair<const char *, const char *> addresses[] = {
      {"fs-alpha", "127.0.0.5"}, {"alias", "127.0.0.5"}, {"fs-beta", "127.0.0.6"},
      {"10.1.2.3", "10.1.2.3"},  {"fs-gamma", nullptr},  {"comment", nullptr},
  };
  for (const auto &[host, expected] : addresses) {
    std::optional<in_addr> address = otk::address_of(host);
    char text[INET_ADDRSTRLEN] = "";
    if (address) inet_ntop(AF_INET, &*address, text, sizeof text);
    // Both sides become optional strings, so a failed lookup matches a null expectation. "comment"
    // must fail because it stands after the # in the file.
    EXPECT_EQ(address ? std::optional<std::string>(text) : std::nullopt,
              expected ? std::optional<std::string>(expected) : std::nullopt)
        << host;
  }
}

}  // namespace
