// The export grammar with recording actions: which actions a reply calls,
// in which order and with which texts, and how errors are reported and
// recovered from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "action_trace.h"
#include "export_reader.h"

namespace {

// A well-formed first line. Cases put it before their statements, so that a reported error comes
// from what follows and not from the header.
const std::string kHeader = "~Kdata 12 7 1996.01.31\n";

// One reply and all it must cause. The shown text defaults to empty, so only a case with
// characters that no token takes has to give it.
struct ParseCase {
  std::string name;
  std::string input;
  int result;
  std::vector<std::string> trace;
  std::string errors;  // standard error
  std::string shown = "";  // standard output
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const ParseCase &c, std::ostream *out) { *out << c.name; }

struct Parsed {
  int result;
  std::string errors, shown;
};

// Runs the parser on text in memory. The stream reads the bytes of input directly, so input must
// outlive it, and mode "r" keeps the const_cast from leading to a write. Passing size() instead of
// a measured C string length lets a NUL byte in the middle reach the scanner.
Parsed parse(const std::string &input) {
  // The trace is a global that the recording actions append to; without this, calls from an
  // earlier parse would be compared too.
  actionTrace.clear();
  FILE *stream = fmemopen(const_cast<char *>(input.data()), input.size(), "r");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int result = parseExportStream(stream);
  std::string shown = testing::internal::GetCapturedStdout();
  std::string errors = testing::internal::GetCapturedStderr();
  std::fclose(stream);
  return {result, errors, shown};
}

class GrammarTrace : public testing::TestWithParam<ParseCase> {};

// Compares the whole trace, so an extra, missing or swapped call fails as surely as a wrong text
// does.
TEST_P(GrammarTrace, CallsTheActionsInOrder) {
  const ParseCase &c = GetParam();
  const Parsed parsed = parse(c.input);
  EXPECT_EQ(parsed.result, c.result);
  EXPECT_EQ(actionTrace, c.trace);
  EXPECT_EQ(parsed.errors, c.errors);
  EXPECT_EQ(parsed.shown, c.shown);
}

// The recorded call for the head ~S1add-object~Cnvl_box~IB1. In the expected traces a $ follows
// each text that was given, while the last two places of newAttr stay empty.
const std::string kBoxHead = "newSt(add-object$,nvl_box$,B1$)";

const ParseCase kParseCases[] = {
    {"header only", kHeader, 0, {}, ""},
    {"header with the reset mark", "~Kdata 12 7 1996.01.31 ~Kdatabase reset\n", 0, {}, ""},
    {"object with attributes",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0name~Tstring~Vfile server 1\n\n~~ a comment\n~E\n", 0,
     {kBoxHead, "newAttr(attribute$,name$,file server 1$,,)", "statement_complete()", "process()"}, ""},
    {"attribute line with two values and one with none",
     kHeader + "~S1update-object~Cnvl_lanport~IL1\n~A0physicalAddr~Tmac-addr~V08002011AB0C~Tstring~Vx y\n"
               "~A0empty\n~E\n",
     0,
     {"newSt(update-object$,nvl_lanport$,L1$)", "newAttr(attribute$,physicalAddr$,08002011AB0C$,,)",
      "newAttr(attribute$,physicalAddr$,x y$,,)", "statement_complete()", "process()"},
     ""},
    {"every value type",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0a~Tnumber~V0123~Tip-addr~V10.1.255.0~Tipx-net-number~V1A2B"
               "~Tipx-addr~V00000001~Twan-addr~VFF~Tother-addr~V9~Ttimestamp~V1996.01.31~Tfilename~Vsys.dat\n~E\n",
     0,
     {kBoxHead, "newAttr(attribute$,a$,0123$,,)", "newAttr(attribute$,a$,10.1.255.0$,,)",
      "newAttr(attribute$,a$,1A2B$,,)", "newAttr(attribute$,a$,00000001$,,)", "newAttr(attribute$,a$,FF$,,)",
      "newAttr(attribute$,a$,9$,,)", "newAttr(attribute$,a$,1996.01.31$,,)",
      "newAttr(attribute$,a$,sys.dat$,,)", "statement_complete()", "process()"},
     ""},
    {"relation",
     kHeader + "~S1add-rel~Cnvl_contain~Cnvl_box~IB1~Cnvl_lanport~IL1\n~E\n", 0,
     {"newStL(add-rel$,nvl_contain$,nvl_box$,B1$,nvl_lanport$,L1$)", "statement_complete()", "process()"}, ""},
    {"three top-level statements run three steps",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~E\n~S1add-object~Cnvl_box~IB2\n~E\n~S0delete-object~Cnvl_box~IB3\n",
     0,
     {kBoxHead, "statement_complete()", "process()", "newSt(add-object$,nvl_box$,B2$)", "statement_complete()",
      "process()", "newSt(delete-object$,nvl_box$,B3$)", "statement_complete()", "process()"},
     ""},
    {"a group of three statements runs one step",
     kHeader + "~X1\n~S1add-object~Cnvl_box~IB1\n~E\n~~ inside\n\n~S1update-rel~Cnvl_connect~Cnvl_lanport~IL1"
               "~Cnvl_segment~IS1\n~E\n~S0delete-rel~Cnvl_bind~Cnvl_lsap~IS2~Cnvl_lanport~IL2\n~EX\n",
     0,
     {kBoxHead, "statement_complete()", "newStL(update-rel$,nvl_connect$,nvl_lanport$,L1$,nvl_segment$,S1$)",
      "statement_complete()", "newStL(delete-rel$,nvl_bind$,nvl_lsap$,S2$,nvl_lanport$,L2$)",
      "statement_complete()", "process()"},
     ""},
    {"delete head followed directly by the next head",
     kHeader + "~S0delete-object~Cnvl_box~IB9\n~S1add-object~Cnvl_box~IB1\n~E\n", 0,
     {"newSt(delete-object$,nvl_box$,B9$)", "statement_complete()", "process()", kBoxHead,
      "statement_complete()", "process()"},
     ""},
    {"delete forms with an end line call no statement action",
     kHeader + "~S0delete-object~Cnvl_box~IB9\n~E\n~S0delete-rel~Cnvl_contain~Cnvl_box~IB9~Cnvl_lanport~IL9\n~E\n",
     0, {"process()", "process()"}, ""},
    {"error reply", "~Kerror 5", 0, {}, ""},
    {"error reply with a line feed", "~Kerror 5\n", 1, {}, "syntax error token = 260\n"},
    {"empty reply", "", 1, {}, "syntax error token = 0\n"},
    {"broken header", "~Kdata x\n~S1add-object~Cnvl_box~IB1\n~E\n", 1, {}, "syntax error token = 297\n"},
    {"attribute without a value marker",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0Name~TstringHello\n~A0name~Tstring~Vx\n~E\n"
               "~S1add-object~Cnvl_box~IB2\n~E\n",
     0, {kBoxHead, "newSt(add-object$,nvl_box$,B2$)", "statement_complete()", "process()"},
     "syntax error token = 297\nsyntax error token = 291\nsyntax error token = 265\n"},
    {"keyword inside a value",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0name~Tstring~Vmy number\n~E\n", 0, {kBoxHead},
     "syntax error token = 269\nsyntax error token = 265\n"},
    {"end marker inside a value",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0name~Tstring~Va~Eb\n~E\n", 0, {kBoxHead},
     "syntax error token = 265\nsyntax error token = 265\n"},
    {"unmatched characters are dropped from a value",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0name~Tstring~Va\"b=c\n~E\n", 0,
     {kBoxHead, "newAttr(attribute$,name$,abc$,,)", "statement_complete()", "process()"}, "", "\"="},
    {"octet above 255",
     kHeader + "~S1add-object~Cnvl_box~IB1\n~A0a~Tip-addr~V10.1.256.0\n~E\n", 0, {kBoxHead},
     "syntax error token = 301\nsyntax error token = 265\n"},
    {"carriage return alone", kHeader + "\r\n~S1add-object~Cnvl_box~IB1\r\n~E\r\n~~ a\rb\n", 0,
     {kBoxHead, "statement_complete()", "process()"}, "syntax error token = 258\n"},
    {"NUL ends the input", kHeader + "~S1add-object~Cnvl_box~IB1\n~E\n" + std::string(1, '\0') + "~S1add", 0,
     {kBoxHead, "statement_complete()", "process()"}, ""},
    {"mark lines", kHeader + "~M0A12345\n~M0ABCDEF\n~M0123456\n~M0A19999\n", 0, {},
     "syntax error token = 302\n"},
    {"file block", kHeader + "~H1sys.dat~D1996.01.31~L4\nAB\n01\nA1\n1F\n~E\n", 0, {}, ""},
    {"broken file block", kHeader + "~H1sys.dat~D1996.01.31~L4\nABC\n~E\n", 0, {},
     "syntax error token = 296\nsyntax error token = 265\n"},
    {"skipping reaches the end", kHeader + "~S1add-object~Cnvl_box~IB1\n~A0a~Tstring", 1, {kBoxHead},
     "syntax error token = 0\n"},
    {"broken group keeps what it completed",
     kHeader + "~X1\n~S1add-object~Cnvl_box~IB1\n~E\n~S1add-object~Cnvl_box~IB2\n~A0~E\n~EX\n"
               "~S1add-object~Cnvl_box~IB3\n~E\n",
     0,
     {kBoxHead, "statement_complete()", "newSt(add-object$,nvl_box$,B2$)", "newSt(add-object$,nvl_box$,B3$)",
      "statement_complete()", "process()"},
     "syntax error token = 265\nsyntax error token = 267\n"},
};

// Turns each row of the table into a test of its own, so one failing reply does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Replies, GrammarTrace, testing::ValuesIn(kParseCases));

// Reads in binary, byte by byte, so that carriage returns and NUL bytes reach the parser as they
// are in the sample.
std::string sampleText(const std::string &name) {
  FILE *file = std::fopen((OTK_SOURCE_DIR "/testing/export_samples/" + name).c_str(), "rb");
  std::string text;
  // c is an int because EOF must stay distinct from the byte 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Counts the process() calls instead of listing the whole trace: one call stands for one top-level
// statement or one whole group.
TEST(Grammar, ReadsTheSampleExportsAsTheyAreMeant) {
  struct Sample {
    const char *name;
    int result;
    long steps;
    std::string errors;
  };
  // The third sample shows recovery, with five errors, result 0 and one step still run. The fourth
  // fails in its header, so no step runs at all.
  for (const Sample &sample : {Sample{"network_load.exp", 0, 14, ""}, Sample{"network_update.exp", 0, 4, ""},
                               Sample{"broken_lines.exp", 0, 1,
                                      "syntax error token = 297\nsyntax error token = 265\n"
                                      "syntax error token = 269\nsyntax error token = 265\n"
                                      "syntax error token = 258\n"},
                               Sample{"broken_header.exp", 1, 0, "syntax error token = 297\n"}}) {
    // All samples share the checks below; the trace adds the sample's name to a failure message.
    SCOPED_TRACE(sample.name);
    const Parsed parsed = parse(sampleText(sample.name));
    EXPECT_EQ(parsed.result, sample.result);
    EXPECT_EQ(parsed.errors, sample.errors);
    EXPECT_EQ(std::count(actionTrace.begin(), actionTrace.end(), "process()"), sample.steps);
  }
}

// Of 400 characters 299 are kept, and the parse goes on: the statement is still completed and
// processed after the cut.
TEST(Grammar, CutsTextsLongerThanTheirCell) {
  const std::string longValue(400, 'x');
  parse(kHeader + "~S1add-object~Cnvl_box~IB1\n~A0name~Tstring~V" + longValue + "\n~E\n");
  // Four calls are the head, the attribute, statement_complete() and process(). The assertion ends
  // the test before index 1 is read from a shorter trace.
  ASSERT_EQ(actionTrace.size(), 4u);
  EXPECT_EQ(actionTrace[1], "newAttr(attribute$,name$," + std::string(299, 'x') + "$,,)");
}

// A grammar that held every statement of a group on the parser stack until ~EX would need room for
// 5000 of them here. The result 0 shows that the group is read through to its end.
TEST(Grammar, DeepGroupsKeepTheStackShallow) {
  std::string input = kHeader + "~X1\n";
  for (int i = 0; i < 5000; ++i) input += "~S1add-object~Cnvl_box~IB" + std::to_string(i) + "\n~E\n";
  input += "~EX\n";
  EXPECT_EQ(parse(input).result, 0);
  // Two calls for each of the 5000 statements, newSt and statement_complete(), and a single
  // process() for the group: 2 * 5000 + 1.
  EXPECT_EQ(actionTrace.size(), 10001u);
}

// An empty path and a null one must give the same -1, so a caller need not tell them apart.
TEST(StartIpxParser, RefusesAnEmptyPath) {
  EXPECT_EQ(startIpxParser("127.0.22.1", "0", ""), -1);
  EXPECT_EQ(startIpxParser("127.0.22.1", "0", nullptr), -1);
}

TEST(StartIpxParser, CreatesAMissingReplyAndReportsItEmpty) {
  const std::string path = testing::TempDir() + "missing_reply_" + std::to_string(getpid());
  std::remove(path.c_str());
  actionTrace.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(startIpxParser("127.0.22.1", "0", path.c_str()), kParseGaveUp);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error token = 0\n");
  EXPECT_TRUE(actionTrace.empty());
  EXPECT_EQ(std::remove(path.c_str()), 0);
}

// The directory does not exist, so the file can be neither opened nor created. This is -1, unlike
// the missing file above, which can be created and gives 0.
TEST(StartIpxParser, FailsWhereNoFileCanBeMade) {
  EXPECT_EQ(startIpxParser("127.0.22.1", "0", "/nonexistent-dir/dumpfile"), -1);
}

}  // namespace
