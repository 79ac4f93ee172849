// Cases of a program run checked against an output written by hand.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace program_run {

struct GoldenCase {
  const char *name;
  std::vector<std::string> args;
  const char *golden;  // file under dir/golden; null: no output at all
  int status;
};

inline void PrintTo(const GoldenCase &c, std::ostream *out) { *out << c.name; }

// Runs program in dir with the case's arguments and expects the golden
// output on standard output, nothing on standard error, and the status.
void expect_golden(const std::string &program, const std::string &dir, const GoldenCase &c);

// A test name for a parameterised suite of golden cases.
struct GoldenCaseName {
  template <typename Info>
  std::string operator()(const Info &info) const { return info.param.name; }
};

}  // namespace program_run
