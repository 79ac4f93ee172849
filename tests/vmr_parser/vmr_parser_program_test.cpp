// vmr_parser run as a user runs it, on the sample schemas, against copies
// written by hand.
#include "golden_case.h"
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

// The directory macros are string literals joined to the path at compile time, so the tests do not
// depend on the directory they are started from.
const std::string kProgram = OTK_BINARY_DIR "/tools/otk_vmr/parser/vmr_parser";
const std::string kSchemas = OTK_SOURCE_DIR "/testing/schemas";

using program_run::GoldenCase;

class VmrParserProgram : public testing::TestWithParam<GoldenCase> {};

TEST_P(VmrParserProgram, CopiesWithTheField) { program_run::expect_golden(kProgram, kSchemas, GetParam()); }

// The last value is the expected exit status: 0 where the copy gained a field, 1 where it did not.
// one_line.schema alone gives 1 but gives 0 after open_record.schema, since the record left open
// carries over into the next file. A missing file and SCCS change neither the copy nor the status.
const GoldenCase kCases[] = {
    {"RecordsOfEveryShape", {"element.schema"}, "element.vmr_parser", 0},
    {"BracketsInCommentsAndQuotes", {"comments.schema"}, "comments.vmr_parser", 0},
    {"SyntaxErrorLeavesTheRecordOpen", {"broken.schema"}, "broken.vmr_parser", 0},
    {"OneLineRecordGetsNoField", {"one_line.schema"}, "one_line.vmr_parser", 1},
    {"MissingFileAndSccsSkippedSilently", {"missing.schema", "SCCS", "one_line.schema"}, "one_line.vmr_parser", 1},
    {"RecordLeftOpenByTheFileBefore", {"open_record.schema", "one_line.schema"}, "open_then_one_line.vmr_parser", 0},
    {"NoArguments", {}, nullptr, 1},
};

INSTANTIATE_TEST_SUITE_P(Schemas, VmrParserProgram, testing::ValuesIn(kCases), program_run::GoldenCaseName());

TEST(VmrParserOutput, FullDeviceIsAFailure) {
  // Writes to /dev/full fail with "no space left", which exercises the output error path. Its
  // status 2 stays distinct from the 0 and 1 of the cases above.
  auto result = program_run::run(kProgram, {"element.schema"}, kSchemas, "/dev/full");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("vmr_parser: cannot write standard output"), std::string::npos) << result.errors;
}

}  // namespace
