// The schema reader's callbacks, in both variants, for a table of schema
// texts: which callbacks come, with which arguments and capabilities, in
// which order relative to the reader's messages, and the parse's result.
#include "memory_source.h"
#include "otk_parser/checker.h"
#include "otk_parser/reader_state.h"
#include "otk_vmr/parser/inserter.h"
#include "recording_callbacks.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// One schema text and what each variant must make of it. The checker's list is the base; the
// inserter's is worked out from it, so a second list is needed only where the two part further.
struct Case {
  const char *name;
  // A std::string, since some texts are put together from long runs of characters.
  std::string text;
  // Lines as recording::calls() gives them, callbacks and messages in one sequence. Attributes
  // read (name, type code, size, enumeration or "-", access), with access 0 for none, 1 for read,
  // 2 for write and 3 for both. So "rw enum colour e serial 2" becomes "newAttribute(e, 21, 1,
  // colour, 3) {serial=2}", while a plain "string[32] plain" gets access 1.
  Calls checker;
  // The number of errors met, 0 for a clean parse. Bad lengths count like syntax errors:
  // "octet[3x]" and "string[99999999999]" in one record give 2, though the record is still read to
  // its end.
  int checker_result = 0;
  // What the inserter gives where it differs by more than reporting the end
  // of every record's fields ("endFields()" before each "endRecord()").
  std::optional<Calls> inserter = std::nullopt;
  // The marker cannot be 0, because 0 is a real expectation: blocks in braces are an error to the
  // checker (1) but parse cleanly in the inserter (0).
  int inserter_result = -1;  // -1: as the checker's
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping its
// bytes.
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

// Turns {"newRecord(r)", "endRecord()"} into {"newRecord(r)", "endFields()", "endRecord()"}. It
// keys on "endRecord()" alone, so it does not serve a record cut short by an error after its
// fields: there the inserter has reported "endFields()" but no "endRecord()" follows, and the case
// has to bring its own list. The same goes for a trace, where token messages stand between the
// calls.
Calls with_end_of_fields(const Calls &calls) {
  Calls out;
  for (const auto &call : calls) {
    if (call == "endRecord()") out.push_back("endFields()");
    out.push_back(call);
  }
  return out;
}

// Runs one variant over the text. The calls are returned by value, so they outlast the next
// start(), which empties the shared record; the parse's own result goes out through the reference.
Calls parse(int (*dbparse_schema)(schema::CharacterSource), const std::string &text, int &result) {
  // This has to precede the parse: it drops what the last run left and installs the sink, without
  // which the reader's messages would not be in the list.
  recording::start();
  memory_source::feed(text);
  result = dbparse_schema(memory_source::next_byte);
  return recording::calls();
}

// Longer than the 64 characters kept of a name, so the cut shows; the expected values take
// substr(0, 64) of it.
const std::string kLongName(100, 'n');

// After a syntax error the reader drops the open statement and takes up again at a later one:
// "bogus" inside agent a brings neither "endGroup()" nor "endAgent()", and the next call is
// "newAgent(b, 0)". Capabilities belong to one callback, so the serial of one item must not show
// up on the next. Words are limited twice: 2000 characters of description come out as 1023, and
// names are then cut to 64. Split literals such as "\x7f" "b" keep the b from being read as
// another hex digit.
const Case kCases[] = {
    {"NamespaceNamedLikeAKeyword", "namespace agent\n", {"newNamespace(agent)"}},
    {"KeywordsIgnoreLetterCase",
     "AGENT a ( Group g ( ReadWrite STRING[4] s ) )\n",
     {"newAgent(a, 0)", "newGroup(g, 0)", "newAttribute(s, 10, 4, -, 3)", "endGroup()", "endAgent()"}},
    {"HeaderCapabilitiesReadInItsCallbackThenCleared",
     "agent a description \"the agent\" units \"ms\" characteristics c map m serial 7 rpcid 9 (\n"
     "  group g description \"a group\" units secs (\n  )\n)\n",
     {"newAgent(a, 0) {description=the agent units=ms characteristics=c map=m serial=7 rpcid=9}",
      "newGroup(g, 0) {description=a group units=secs}", "endGroup()", "endAgent()"}},
    {"ProxyAndTable",
     "proxy p ( table t ( ) )\n",
     {"newAgent(p, 1)", "newGroup(t, 1)", "endGroup()", "endAgent()"}},
    {"AttributeAccessAndCapabilities",
     "agent a ( group g (\n"
     "  readwrite string[32] s description \"d\"\n"
     "  string[32] plain\n"
     "  ro int r  wo int w  na int n  notaccessible counter c\n"
     "  rw enum colour e serial 2\n"
     ") )\n",
     {"newAgent(a, 0)", "newGroup(g, 0)", "newAttribute(s, 10, 32, -, 3) {description=d}",
      "newAttribute(plain, 10, 32, -, 1)", "newAttribute(r, 3, 1, -, 1)", "newAttribute(w, 3, 1, -, 2)",
      "newAttribute(n, 3, 1, -, 0)", "newAttribute(c, 11, 1, -, 0)", "newAttribute(e, 21, 1, colour, 3) {serial=2}",
      "endGroup()", "endAgent()"}},
    {"EveryDataTypeWithItsCodeAndSize",
     "record r (\n"
     "  short a  unsigned short b  int c  unsigned int d  long e  unsigned long f  float g  double h\n"
     "  octet[6] i  string[0] j  counter k  gauge l  timeticks m  netaddress n  ipaddress o\n"
     "  unixtime p  pointer q  recordname s  agentname t  enum colour u  name v  objectid w\n"
     ")\n",
     {"newRecord(r)", "newField(a, 1, 1, -)", "newField(b, 2, 1, -)", "newField(c, 3, 1, -)",
      "newField(d, 4, 1, -)", "newField(e, 5, 1, -)", "newField(f, 6, 1, -)", "newField(g, 7, 1, -)",
      "newField(h, 8, 1, -)", "newField(i, 9, 6, -)", "newField(j, 10, 0, -)", "newField(k, 11, 1, -)",
      "newField(l, 12, 1, -)", "newField(m, 13, 1, -)", "newField(n, 14, 1, -)", "newField(o, 15, 1, -)",
      "newField(p, 16, 1, -)", "newField(q, 17, 1, -)", "newField(s, 18, 1, -)", "newField(t, 19, 1, -)",
      "newField(u, 21, 1, colour)", "newField(v, 22, 1, -)", "newField(w, 23, 64, -)", "endRecord()"}},
    {"SizeThatIsNotANumber",
     "record r ( octet[3x] o string[99999999999] s string[\"\"] e )\n",
     {"newRecord(r)", "message: invalid string or octet length", "newField(o, 9, -1, -)",
      "message: invalid string or octet length", "newField(s, 10, -1, -)", "newField(e, 10, 0, -)", "endRecord()"},
     2},
    {"DoubledQuoteInsideAQuotedWord", "namespace \"say \"\"hi\"\"\"\n", {"newNamespace(say \"hi\")"}},
    {"QuotesJoinWordsAndEndThem", "namespace ab\"c d\"\nnamespace \"x\"y\n",
     {"newNamespace(abc d)", "newNamespace(x)", "message: syntax error"}, 1},
    {"CommentJoinsAWordAcrossTheLine", "namespace ab# a note\ncd\n", {"newNamespace(abcd)"}},
    {"ControlCharactersIgnoredOutsideQuotes", "name\x01space\r a\x7f" "b\nnamespace \"c\x01\"\n",
     {"newNamespace(ab)", "newNamespace(c\x01)"}},
    {"QuotedWordIsNeverAKeyword", "\"agent\" a\n", {"message: syntax error"}, 1},
    {"AttributeIsNoStatement", "attribute x\nnamespace n\n", {"message: syntax error", "newNamespace(n)"}, 1},
    {"NamesCutToTheirField", "namespace " + kLongName + "\nrecord r ( enum " + kLongName + " f )\n",
     {"newNamespace(" + kLongName.substr(0, 64) + ")", "newRecord(r)",
      "newField(f, 21, 1, " + kLongName.substr(0, 64) + ")", "endRecord()"}},
    {"WordCutAfter1023Characters",
     "agent a description \"" + std::string(2000, 'd') + "\" ( )\n",
     {"newAgent(a, 0) {description=" + std::string(1023, 'd') + "}", "endAgent()"}},
    {"LastWordWithoutLineFeedCounts", "namespace last", {"newNamespace(last)"}},
    {"Enumerations",
     "enum colour ( 0 red -2 blue 7 \"light green\" )\n"
     "agent a ( enum inner ( 1 x ) agenterrors ( 1 bad -3 \"much worse\" ) )\n",
     {"beginEnumeration(colour, 0)", "nextEnumeration(0, red)", "nextEnumeration(-2, blue)",
      "nextEnumeration(7, light green)", "endEnumeration(colour, 0)", "newAgent(a, 0)",
      "beginEnumeration(inner, 1)", "nextEnumeration(1, x)", "endEnumeration(inner, 1)", "newAgentError(1, bad)",
      "newAgentError(-3, much worse)", "endAgent()"}},
    {"InstanceValuesAreReadWithKeywordsOff",
     "instance i ( ( \"x\" table name ) ( ) )\nrecord r ( )\n",
     {"newInstance(i)", "beginInstanceFields()", "nextInstanceField(x)", "nextInstanceField(table)",
      "nextInstanceField(name)", "endInstanceFields()", "storeInstance()", "beginInstanceFields()",
      "endInstanceFields()", "storeInstance()", "endInstance()", "newRecord(r)", "endRecord()"}},
    {"Cluster",
     "cluster ( record ( a agent ) r2 ( ) )\nnamespace n\n",
     {"beginCluster()", "beginClusterRec(record)", "beginInstanceFields()", "nextInstanceField(a)",
      "nextInstanceField(agent)", "endInstanceFields()", "endClusterRec()", "beginClusterRec(r2)",
      "beginInstanceFields()", "endInstanceFields()", "endClusterRec()", "endCluster()", "newNamespace(n)"}},
    {"InstanceBlocksInBraces",
     "instance i ( ( a ) { ( b ) } ( c ) )\n",
     {"newInstance(i)", "beginInstanceFields()", "nextInstanceField(a)", "endInstanceFields()", "storeInstance()",
      "message: syntax error"},
     1,
     Calls{"newInstance(i)", "beginInstanceFields()", "nextInstanceField(a)", "endInstanceFields()",
           "storeInstance()", "beginInstanceFields()", "nextInstanceField(b)", "endInstanceFields()",
           "storeInstance()", "beginInstanceFields()", "nextInstanceField(c)", "endInstanceFields()",
           "storeInstance()", "endInstance()"},
     0},
    {"RecoveryAfterAnErrorInsideAnAgent",
     "agent a ( group g ( int i bogus x ) )\nagent b ( )\nrecord r ( int j )\n",
     {"newAgent(a, 0)", "newGroup(g, 0)", "newAttribute(i, 3, 1, -, 1)", "message: syntax error", "newAgent(b, 0)",
      "endAgent()", "newRecord(r)", "newField(j, 3, 1, -)", "endRecord()"},
     1},
    {"ErrorInsideAValueGroupTurnsKeywordsBackOn",
     "instance i ( ( a [ b ) )\nrecord r ( )\n",
     {"newInstance(i)", "beginInstanceFields()", "nextInstanceField(a)", "message: syntax error", "newRecord(r)",
      "endRecord()"},
     1},
    {"EveryErrorCounts",
     "record r ( int )\nnamespace a\nnamespace b\nnamespace c\nrecord s ( ( )\n",
     {"newRecord(r)", "message: syntax error", "newNamespace(a)", "newNamespace(b)", "newNamespace(c)",
      "newRecord(s)", "message: syntax error"},
     2,
     Calls{"newRecord(r)", "message: syntax error", "newNamespace(a)", "newNamespace(b)", "newNamespace(c)",
           "newRecord(s)", "endFields()", "message: syntax error"}},
    {"InputEndingInsideARecord", "record r ( int i",
     {"newRecord(r)", "newField(i, 3, 1, -)", "message: syntax error"}, 1,
     Calls{"newRecord(r)", "newField(i, 3, 1, -)", "endFields()", "message: syntax error"}},
    {"InputEndingInsideAQuote", "namespace \"open\n", {"newNamespace(open\n)"}},
    {"TokenTraceAfterDebug", "debug\nrecord r ( )\n",
     {"message: \tTOKEN: \"record\"", "message: \tTOKEN: \"r\"", "newRecord(r)", "message: \tTOKEN: \"(\"",
      "message: \tTOKEN: \")\"", "endRecord()", "message: \tTOKEN: \"\""},
     0,
     Calls{"message: \tTOKEN: \"record\"", "message: \tTOKEN: \"r\"", "newRecord(r)", "message: \tTOKEN: \"(\"",
           "message: \tTOKEN: \")\"", "endFields()", "endRecord()", "message: \tTOKEN: \"\""}},
};

class ReaderTable : public testing::TestWithParam<Case> {
 protected:
  // The trace switched on by "debug" outlives the parse, and recording::start() does not reset it.
  // Left on, it would put TOKEN lines into the lists of later tests in the same process.
  void TearDown() override { schema::set_token_trace(false); }
};

// The checker's list and result are compared as they stand, with nothing derived.
TEST_P(ReaderTable, CheckerCallbacks) {
  const Case &c = GetParam();
  int result = -1;
  EXPECT_EQ(parse(checker::dbparse_schema, c.text, result), c.checker);
  EXPECT_EQ(result, c.checker_result);
}

TEST_P(ReaderTable, InserterCallbacks) {
  const Case &c = GetParam();
  int result = -1;
  // The optional is tested for presence, not for content, so an empty list would still count as
  // given. Without one, the checker's list with "endFields()" put in is what the inserter must
  // produce.
  EXPECT_EQ(parse(inserter::dbparse_schema, c.text, result),
            c.inserter ? *c.inserter : with_end_of_fields(c.checker));
  // Chosen apart from the list: "EveryErrorCounts" brings its own calls for the inserter but keeps
  // the checker's result of 2.
  EXPECT_EQ(result, c.inserter_result >= 0 ? c.inserter_result : c.checker_result);
}

// The case names become part of the test names, so they have to be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Schemas, ReaderTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace
