// vmr_parser run as a user runs it, on the sample schemas, against copies
// written by hand.
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

const std::string kProgram = OTK_BINARY_DIR "/tools/otk_vmr/parser/vmr_parser";
const std::string kSchemas = OTK_SOURCE_DIR "/testing/schemas";

struct ProgramCase {
  const char *name;
  std::vector<std::string> args;
  const char *golden;  // under testing/schemas/golden; null: no output at all
  int status;
};

void PrintTo(const ProgramCase &c, std::ostream *out) { *out << c.name; }

class VmrParserProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(VmrParserProgram, CopiesWithTheField) {
  const ProgramCase &c = GetParam();
  auto result = program_run::run(kProgram, c.args, kSchemas);
  std::string expected = c.golden ? program_run::read_file(kSchemas + "/golden/" + c.golden) : "";
  ASSERT_TRUE(!c.golden || !expected.empty()) << c.golden;
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, c.status);
}

const ProgramCase kCases[] = {
    {"RecordsOfEveryShape", {"element.schema"}, "element.vmr_parser", 0},
    {"BracketsInCommentsAndQuotes", {"comments.schema"}, "comments.vmr_parser", 0},
    {"SyntaxErrorLeavesTheRecordOpen", {"broken.schema"}, "broken.vmr_parser", 0},
    {"OneLineRecordGetsNoField", {"one_line.schema"}, "one_line.vmr_parser", 1},
    {"MissingFileAndSccsSkippedSilently", {"missing.schema", "SCCS", "one_line.schema"}, "one_line.vmr_parser", 1},
    {"RecordLeftOpenByTheFileBefore", {"open_record.schema", "one_line.schema"}, "open_then_one_line.vmr_parser", 0},
    {"NoArguments", {}, nullptr, 1},
};

INSTANTIATE_TEST_SUITE_P(Schemas, VmrParserProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProgramCase> &info) { return std::string(info.param.name); });

TEST(VmrParserOutput, FullDeviceIsAFailure) {
  auto result = program_run::run(kProgram, {"element.schema"}, kSchemas, "/dev/full");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("vmr_parser: cannot write standard output"), std::string::npos) << result.errors;
}

}  // namespace
