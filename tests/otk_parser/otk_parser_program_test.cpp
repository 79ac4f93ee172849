// otk_parser run as a user runs it, on the sample schemas, against outputs
// written by hand.
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

const std::string kProgram = OTK_BINARY_DIR "/tools/otk_parser/otk_parser";
const std::string kSchemas = OTK_SOURCE_DIR "/testing/schemas";

struct ProgramCase {
  const char *name;
  std::vector<std::string> args;
  const char *golden;  // under testing/schemas/golden; null: no output at all
  int status;
};

void PrintTo(const ProgramCase &c, std::ostream *out) { *out << c.name; }

class OtkParserProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(OtkParserProgram, PrintsTheGoldenOutput) {
  const ProgramCase &c = GetParam();
  auto result = program_run::run(kProgram, c.args, kSchemas);
  std::string expected = c.golden ? program_run::read_file(kSchemas + "/golden/" + c.golden) : "";
  ASSERT_TRUE(!c.golden || !expected.empty()) << c.golden;
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, c.status);
}

const ProgramCase kCases[] = {
    {"WholeLanguage", {"agent.schema"}, "agent.otk_parser", 0},
    {"SyntaxError", {"broken.schema"}, "broken.otk_parser", 1},
    {"MissingFileAndSccs", {"one_line.schema", "missing.schema", "SCCS"}, "missing_sccs_one_line.otk_parser", 1},
    {"NoArguments", {}, nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Schemas, OtkParserProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProgramCase> &info) { return std::string(info.param.name); });

}  // namespace
