// The reader at its limits: lines longer than the line buffer, parse stack
// depth, and inputs far longer than any buffer.
#include "memory_source.h"
#include "otk_parser/checker.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/reader_state.h"
#include "otk_parser/schema_codes.h"
#include "otk_vmr/parser/inserter.h"
#include "recording_callbacks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using Parse = int (*)(schema::CharacterSource);

int parse(Parse dbparse_schema, const std::string &text) {
  recording::start();
  memory_source::feed(text);
  return dbparse_schema(memory_source::next_byte);
}

long count_of(const std::string &call) {
  return std::count(recording::calls().begin(), recording::calls().end(), call);
}

struct Variant {
  const char *name;
  Parse dbparse_schema;
};

void PrintTo(const Variant &v, std::ostream *out) { *out << v.name; }

class ReaderLimits : public testing::TestWithParam<Variant> {};

TEST_P(ReaderLimits, LineLongerThanTheBufferIsReadWhole) {
  // The name straddles the buffer's end; a cut there would make two words.
  std::string name(1500, 'n');
  std::string text = "namespace " + name + "\nrecord r ( " + std::string(3000, ' ') + "int i )\n";
  EXPECT_EQ(parse(GetParam().dbparse_schema, text), schema::kParseClean);
  EXPECT_EQ(recording::calls().front(), "newNamespace(" + name.substr(0, schema::kNameLength) + ")");
  EXPECT_EQ(count_of("newField(i, 3, 1, -)"), 1);
  EXPECT_EQ(recording::copy(), text);
}

TEST_P(ReaderLimits, LongFlatListsKeepTheStackFlat) {
  std::string text = "record r (\n";
  for (int i = 0; i < 100000; ++i) text += " int f\n";
  text += ")\n";
  EXPECT_EQ(parse(GetParam().dbparse_schema, text), schema::kParseClean);
  EXPECT_EQ(count_of("newField(f, 3, 1, -)"), 100000);
  EXPECT_EQ(count_of("endRecord()"), 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, ReaderLimits,
                         testing::Values(Variant{"Checker", checker::dbparse_schema},
                                         Variant{"Inserter", inserter::dbparse_schema}),
                         [](const testing::TestParamInfo<Variant> &info) { return std::string(info.param.name); });

// Only the inserter's blocks nest: far enough, the stack cannot grow.
TEST(ReaderStack, DeepNestingEndsInStackOverflowWithTheCopyWhole) {
  std::string text = "instance i ( ( a )";
  for (int i = 0; i < 20000; ++i) text += " { ( a )";
  text += "\nrecord r ( int i )\n";
  EXPECT_EQ(parse(inserter::dbparse_schema, text), schema::kParseStackOverflow);
  EXPECT_EQ(count_of("message: yacc stack overflow"), 1);
  EXPECT_EQ(count_of("newRecord(r)"), 0);
  EXPECT_EQ(recording::copy(), text);
}

TEST(ReaderStack, NestingThatFitsParses) {
  std::string text = "instance i ( ( a )";
  for (int i = 0; i < 100; ++i) text += " { ( a )";
  text += std::string(100, '}') + " )\n";
  EXPECT_EQ(parse(inserter::dbparse_schema, text), schema::kParseClean);
  EXPECT_EQ(count_of("storeInstance()"), 101);
  EXPECT_EQ(count_of("endInstance()"), 1);
}

// The line numbers printed before each line: one per line, however long.
std::string numbered;
void keep_line_numbers(schema::OutputKind kind, const char *data, size_t size) {
  if (kind == schema::OutputKind::line_number) numbered.append(data, size).push_back('|');
}

TEST(ReaderLineNumbers, OnePrefixPerLineAndOneAtTheEnd) {
  numbered.clear();
  schema::set_output_sink(keep_line_numbers);
  std::string text = "namespace a\n" + std::string(5000, ' ') + "\n\nnamespace \"b\nc\"\nnamespace d";
  memory_source::feed(text);
  EXPECT_EQ(checker::dbparse_schema(memory_source::next_byte), schema::kParseClean);
  schema::set_output_sink(nullptr);
  // The line feed inside the quoted text is not counted.
  EXPECT_EQ(numbered, "Line   1: |Line   2: |Line   3: |Line   4: |Line   4: |Line   5: |Line   5: |");
}

// What one input leaves behind: the keyword switch, error count and line
// number start afresh, the token trace carries over.
TEST(ReaderAcrossInputs, EachInputStartsAfreshButTheTraceCarriesOver) {
  EXPECT_EQ(parse(checker::dbparse_schema, "DEBUG\ninstance i ( ( a"), 1);
  numbered.clear();
  recording::start();
  schema::set_output_sink(keep_line_numbers);
  memory_source::feed("record r ( )\n");
  EXPECT_EQ(checker::dbparse_schema(memory_source::next_byte), schema::kParseClean);
  EXPECT_EQ(numbered, "Line   1: |Line   2: |");
  EXPECT_EQ(parse(checker::dbparse_schema, "record r ( )\n"), schema::kParseClean);
  EXPECT_EQ(recording::calls(), (std::vector<std::string>{"message: \tTOKEN: \"record\"", "message: \tTOKEN: \"r\"",
                                                          "newRecord(r)", "message: \tTOKEN: \"(\"",
                                                          "message: \tTOKEN: \")\"", "endRecord()",
                                                          "message: \tTOKEN: \"\""}));
  schema::set_token_trace(false);
}

}  // namespace
