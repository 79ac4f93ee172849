// A batch layout of a view in a corrupt database: a clear error and a
// failure status, never the silent success of an empty view.
#include <gtest/gtest.h>

#include <string>

#include "database_file.h"
#include "vmr_test_support.h"

namespace {

// The error is looked for anywhere in the program's error output, while the status must match
// exactly. PrintTo makes a failing case show its short name.
struct DamageCase {
  const char *what;
  Damage damage;
  const char *error;
  int status;
  friend void PrintTo(const DamageCase &c, std::ostream *out) { *out << c.what; }
};

class CorruptDatabase : public ::testing::TestWithParam<DamageCase> {
 protected:
  vmr_test::TestEnvironment environment_;
};

TEST_P(CorruptDatabase, BatchLayoutOfAViewFailsWithAClearError) {
  ASSERT_TRUE(environment_.load("network.otk"));
  // The damage comes after the load, since the fixture needs a working database to go into, and
  // before the program starts, so its first read already meets it.
  ASSERT_TRUE(corrupt_database(environment_.database(), GetParam().damage));
  program_run::Result result = program_run::run(vmr_test::kOtkVmr, {"-slayout", "Net"}, environment_.home());
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_NE(result.errors.find(GetParam().error), std::string::npos) << result.errors;
}

// Damaged tables still let the database open, so the read fails with status 2 and the view is
// named. A file damaged as a whole fails at the open with status 3, before any view is reached.
INSTANTIATE_TEST_SUITE_P(
    Damages, CorruptDatabase,
    ::testing::Values(DamageCase{"tables", Damage::Tables,
                                 "otk_vmr error: Ostrak Manager data base read failed with rc = 2.\n"
                                 "otk_vmr error: the layout of view 'Net' failed.\n",
                                 2},
                      DamageCase{"whole file", Damage::Everything,
                                 "otk_vmr error: Ostrak Manager data base open failed.\n", 3}));

}  // namespace
