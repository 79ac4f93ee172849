/*
 * Runs a program and compares its output, errors and exit status with a golden case.
 */
#include "golden_case.h"

#include "program_run.h"

#include <gtest/gtest.h>

namespace program_run {

void expect_golden(const std::string &program, const std::string &dir, const GoldenCase &c) {
  auto result = run(program, c.args, dir);
  std::string expected = c.golden ? read_file(dir + "/golden/" + c.golden) : "";
  // read_file gives an empty string for a missing file, so an empty golden file fails too.
  ASSERT_TRUE(!c.golden || !expected.empty()) << "no golden file " << c.golden;
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, c.status);
}

}  // namespace program_run
