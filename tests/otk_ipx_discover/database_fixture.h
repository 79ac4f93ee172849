// A fresh management database and a database access object on it, with the
// console pane caught and host names answered from the discovery hosts file.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console_capture.h"
#include "discovery_scratch.h"
#include "otk_db.h"
#include "otkdb.h"

struct StoredView {
  std::string view;
  int x, y, z, x1, y1;
};

class DatabaseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1);
    ASSERT_EQ(otkdb_open(), 1);
    db = std::make_unique<otkDB>(scratch.path("otk_index.dat"));
    ASSERT_EQ(db->storeAndCreateIndex(), 1);
    potkdb = db.get();
  }
  void TearDown() override { potkdb = nullptr; }

  // A buffer of a new element whose "Name" is its name.
  static void start(otkdb_buffer buf, const std::string &name, const std::string &type) {
    ASSERT_EQ(otkdb_init_buffer(name.c_str(), type.c_str(), buf), 1);
    ASSERT_EQ(otkdb_set_property(buf, "Name", name.c_str()), 1);
  }

  // Stores an element straight through the library, as an earlier run or a
  // user would have left it.
  static void store(const std::string &name, const std::string &type,
                    const std::map<std::string, std::string> &properties = {},
                    const std::vector<StoredView> &views = {}) {
    otkdb_buffer buf;
    start(buf, name, type);
    for (const auto &[key, value] : properties)
      ASSERT_EQ(otkdb_set_property(buf, key.c_str(), value.c_str()), 1);
    for (const StoredView &at : views)
      ASSERT_EQ(otkdb_add_to_view(buf, at.view.c_str(), at.x, at.y, at.z, at.x1, at.y1), 1);
    ASSERT_EQ(otkdb_add(buf), 1);
  }

  static std::string property(otkdb_buffer buf, const char *name) {
    const char *text = otkdb_get_property(buf, name, nullptr).value.text;
    return text != nullptr ? text : "";
  }

  // The stored element's position in the view; z -99 when it is not there.
  static StoredView positionOf(const std::string &name, const std::string &view) {
    otkdb_buffer buf;
    StoredView at{view, 0, 0, -99, 0, 0};
    if (otkdb_read(name.c_str(), buf) != 1) return at;
    if (otkdb_get_view(buf, view.c_str(), &at.x, &at.y, &at.z, &at.x1, &at.y1) != 1) at.z = -99;
    return at;
  }

  DiscoveryScratch scratch;
  ConsoleCapture console;
  std::unique_ptr<otkDB> db;
};
