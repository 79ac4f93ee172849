// otk_parser run as a user runs it, on the sample schemas, against outputs
// written by hand.
#include "golden_case.h"
#include "program_run.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The two directories are string literals supplied as macros, joined to the rest at compile time.
const std::string kProgram = OTK_BINARY_DIR "/tools/otk_parser/otk_parser";
const std::string kSchemas = OTK_SOURCE_DIR "/testing/schemas";

using program_run::GoldenCase;

class OtkParserProgram : public testing::TestWithParam<GoldenCase> {};

TEST_P(OtkParserProgram, PrintsTheGoldenOutput) { program_run::expect_golden(kProgram, kSchemas, GetParam()); }

const GoldenCase kCases[] = {
    {"WholeLanguage", {"agent.schema"}, "agent.otk_parser", 0},
    {"SyntaxError", {"broken.schema"}, "broken.otk_parser", 1},
    {"MissingFileAndSccs", {"one_line.schema", "missing.schema", "SCCS"}, "missing_sccs_one_line.otk_parser", 1},
    {"NoArguments", {}, nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Schemas, OtkParserProgram, testing::ValuesIn(kCases), program_run::GoldenCaseName());

// A translation that would read other arguments than its original (here
// "%s" for "%3d") is passed over; good ones are used.
TEST(OtkParserCatalogue, TranslationsUsedOnlyWhenTheyTakeTheSameArguments) {
  // mkdtemp writes the chosen name over the six X's, so this has to be a writable array, and the
  // path is built only after the call.
  char pattern[] = "/tmp/otk_parser_catalogue.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::filesystem::path home(pattern);
  std::filesystem::create_directories(home / "lib/locale/de/LC_MESSAGES");
  // gettext looks for language/LC_MESSAGES/domain.mo below its locale directory, so the output
  // name and place are fixed. The quotes keep each path one word for the shell.
  std::string compile = "msgfmt -o '" + (home / "lib/locale/de/LC_MESSAGES/QRVN_OTK_MESSAGES.mo").string() + "' '" +
                        kSchemas + "/catalogue/de.po'";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  setenv("OTKHOME", home.c_str(), 1);
  // gettext ignores LANGUAGE while the locale is plain "C", so a locale of another name is set
  // along with it.
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANGUAGE", "de", 1);
  auto result = program_run::run(kProgram, {"one_line.schema"}, kSchemas);
  // Removed before the checks, as the output is already held in result. In it "Lese" and "Aufruf"
  // show the catalogue in use, and "Line   1" the translation passed over.
  std::filesystem::remove_all(home);
  EXPECT_EQ(result.output,
            "Lese one_line.schema\n"
            "Line   1: record r ( string[8] s )\n"
            "Aufruf newRecord(r)\n"
            "Called dbparse_newField(s, 10, 8, )\n"
            "Called dbparse_endRecord()\n"
            "Line   2: \n");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
