// The PostScript writer: text output, hooks, pages, EPS, hostile texts, and Ghostscript.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "kw/kw.h"
#include "temp_files.h"
#include "network_graph.h"

namespace {


// Checks the PostScript writer at three levels: single output helpers captured in memory, the
// order of the overridable hooks, and whole files. withStream() gives a fresh KWPSControl a memory
// stream and returns what was written. RecordingGraph supplies a RecordingWriter through
// newPSControl(), which logs each hook as the graph writes a file. Whole files are searched as
// text with occurrences(), and several are also run through Ghostscript, so those tests need the
// gs command. Most file tests start from the two nodes and one edge of addTwoNodes().
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // The search resumes one character after each match begins, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Runs the file through Ghostscript and reports what is left on the operand stack
// afterwards ("0" for a clean run), or the error output.
std::string ghostscriptVerdict(const std::string& path) {
    // The nullpage device interprets every page without producing output. The -c part runs after
    // the file and prints the stack depth, and 2>&1 puts error messages into the same text.
    std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + path + "' -c 'count =' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "cannot run gs";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // This is a wait status and not the bare exit code, so on Linux an exit code of 1 appears as
    // "exit 256".
    int status = pclose(pipe);
    return status == 0 ? output : "exit " + std::to_string(status) + ": " + output;
}

// Runs the callback against a writer whose stream is memory and returns the bytes written. The
// callback's own return code goes to result when the caller passes one.
std::string withStream(const std::function<int(KWPSControl&)>& write, int* result = nullptr) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    KWPSControl writer;
    writer.pStream(stream);
    int written = write(writer);
    if (result) *result = written;
    // Closing flushes the stream and settles text and size, so it must come before the copy. The
    // buffer then belongs to the caller and is released with free().
    std::fclose(stream);
    std::string out(text, size);
    std::free(text);
    return out;
}

struct FastOutputCase {
    const char* text;
    const char* written;
};

class FastFileOutput : public ::testing::TestWithParam<FastOutputCase> {};

TEST_P(FastFileOutput, TurnsDoublePercentIntoOneAndIsNeverAFormat) {
    // Starts as a value other than the expected KW_OK, so the check proves that the callback's
    // code was passed back.
    int result = -1;
    std::string out = withStream([&](KWPSControl& writer) { return KWObject::fastFileOutput(writer.pStream(), GetParam().text); },
                                 &result);
    EXPECT_EQ(result, KW_OK);
    EXPECT_EQ(out, GetParam().written);
}

// Only pairs of percent signs shrink: "%%%" is one pair and a single sign, giving "%%". The "%s %d
// %n" case would read missing arguments if the text were ever used as a format.
INSTANTIATE_TEST_SUITE_P(Texts, FastFileOutput,
                         ::testing::Values(FastOutputCase{"%%!PS\n", "%!PS\n"},
                                           FastOutputCase{"%%%%Page: 1 1\n", "%%Page: 1 1\n"},
                                           FastOutputCase{"%s %d %n", "%s %d %n"},
                                           FastOutputCase{"100%%", "100%"}, FastOutputCase{"%%%", "%%"},
                                           FastOutputCase{"", ""}));

TEST(FastFileOutputErrors, ReportMissingStreamTextAndWriteFailure) {
    EXPECT_EQ(KWObject::fastFileOutput(nullptr, "x"), KW_BAD_ARGUMENT);
    EXPECT_EQ(KWObject::fastFileOutput(stdout, nullptr), KW_BAD_ARGUMENT);
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Without buffering the write reaches the device inside the call. A buffered stream would
    // accept the text and fail only at fclose, too late for the return code.
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(KWObject::fastFileOutput(full, "lost"), KW_FAILED);
    std::fclose(full);
}

TEST(PSString, StaysOneStringWhateverTheTextHolds) {
    // Parentheses and backslashes get a backslash, and control or non-ASCII bytes become three
    // octal digits: 0xe9 is 233, or 351 in octal. Three digits keep a following digit from joining
    // the escape.
    std::string out = withStream([](KWPSControl& writer) { return writer.printPSString("a(b\\c) d\n\x01\xe9"); });
    EXPECT_EQ(out, "(a\\(b\\\\c\\) d\\012\\001\\351)");
}

struct NameCase {
    const char* text;
    const char* name;
};

class PSName : public ::testing::TestWithParam<NameCase> {};

// Plain names stand as they are; anything else is encoded so that it stays one
// name, never a number, and no two texts share a name.
TEST_P(PSName, IsOneExecutableNameWhateverTheTextHolds) { EXPECT_EQ(KWPSControl::psName(GetParam().text), GetParam().name); }

// Encoded names start with "x#" and write each special byte as # and two hex digits, so "a b"
// becomes x#a#20b. The # itself becomes #23, which keeps "x#a" apart from encoded names. "16#ff"
// needs the prefix because PostScript reads it as the number 255.
INSTANTIATE_TEST_SUITE_P(Texts, PSName,
                         ::testing::Values(NameCase{"component.IPX_Router", "component.IPX_Router"},
                                           NameCase{"Helvetica-Bold", "Helvetica-Bold"},
                                           NameCase{"a b", "x#a#20b"}, NameCase{"x#a", "x#x#23a"},
                                           NameCase{"16#ff", "x#16#23ff"}, NameCase{"123", "x#123"},
                                           NameCase{"/x{(%)}", "x##2fx#7b#28#25#29#7d"},
                                           NameCase{"\xe9t\xe9", "x##e9t#e9"}, NameCase{"", "x#"}));

TEST(PSStringBody, IsTheStringWithoutItsParentheses) {
    // The percent sign passes through unchanged; this text is data, not a format.
    EXPECT_EQ(KWPSControl::psStringBody("a(b\\c) %s\n"), "a\\(b\\\\c\\) %s\\012");
    EXPECT_EQ(KWPSControl::psStringBody(nullptr), "");
}

TEST(ImageBlock, WritesTwelveItemsALineEachMaskedByTheMask) {
    KWBitmap bits{32, 13, {}};
    // A row of 32 bits takes two 16-bit items, so 13 rows need 26. They run from ff00 to ff19,
    // which makes the position of each one visible in the output.
    for (int index = 0; index < 26; ++index) bits.items.push_back(static_cast<std::uint16_t>(0xff00 | index));
    // The mask is shorter than the image. The first item becomes ff00 & 0ff0 = 0f00, the second is
    // unchanged under ffff, and items beyond the mask's end are written whole.
    KWBitmap mask{32, 13, {0x0ff0, 0xffff}};
    std::string out = withStream([&](KWPSControl& writer) { return writer.printImageBlockPS(bits, &mask, "  "); });
    EXPECT_EQ(out,
              "  32 13 true [32 0 0 -13 0 13]\n"
              "  { <0f00ff01ff02ff03ff04ff05ff06ff07ff08ff09ff0aff0b\n"
              "     ff0cff0dff0eff0fff10ff11ff12ff13ff14ff15ff16ff17\n"
              "     ff18ff19>\n"
              "  } imagemask\n");
    // With a null mask the item is written as it is, and an empty indent puts the lines at the
    // left margin.
    std::string plain = withStream([&](KWPSControl& writer) {
        return writer.printImageBlockPS(KWBitmap{16, 1, {0x8001}}, nullptr, "");
    });
    EXPECT_EQ(plain, "16 1 true [16 0 0 -1 0 1]\n{ <8001>\n} imagemask\n");
}

// Records the hooks in the order the writer calls them.
class RecordingWriter : public KWPSControl {
public:
    // The base hook runs while the arguments are evaluated, so a call is logged after its work is
    // done, and the base result is passed on.
    int printCommentsPS(KWDigraph* graph) override { return note("comments", KWPSControl::printCommentsPS(graph)); }
    int printPrologPS(KWDigraph* graph) override { return note("prolog", KWPSControl::printPrologPS(graph)); }
    int printSetupPS(KWDigraph* graph) override { return note("setup", KWPSControl::printSetupPS(graph)); }
    int printNodePSProc(KWDigraph* graph) override { return note("nodeProc", KWPSControl::printNodePSProc(graph)); }
    int printNodePSLabelProc(KWDigraph* graph) override {
        return note("labelProc", KWPSControl::printNodePSLabelProc(graph));
    }
    int printEdgePSProc(KWDigraph* graph) override { return note("edgeProc", KWPSControl::printEdgePSProc(graph)); }
    int printNodePSRect(KWNode* node, int flag) override { return note("rect", KWPSControl::printNodePSRect(node, flag)); }
    int printNodePSLabel(KWNode* node) override { return note("label", KWPSControl::printNodePSLabel(node)); }
    // An edge the program does not draw reports 1: not a failure of the file.
    int printEdgePS(KWEdge*) override { return note("edge", 1); }
    int prePrintSinglePagePS(int row, int column) override {
        return note("page", KWPSControl::prePrintSinglePagePS(row, column));
    }
    int printPageLabelPS(int row, int column) override {
        // Row and column count from 1, so the second page of a two-column row is logged as
        // pageLabel12.
        return note("pageLabel" + std::to_string(row) + std::to_string(column), KWPSControl::printPageLabelPS(row, column));
    }
    int postPrintPS(KWDigraph* graph) override { return note("trailer", KWPSControl::postPrintPS(graph)); }
    std::string calls;

private:
    // Returns the result untouched, so that recording does not alter how the writer reacts to a
    // hook.
    int note(const std::string& call, int result) {
        calls += call + " ";
        return result;
    }
};

class RecordingGraph : public KWDigraph {
public:
    KWPSControl* newPSControl() override { return new RecordingWriter; }
    // The cast relies on the graph having obtained its writer from newPSControl() above.
    RecordingWriter& writer() { return *static_cast<RecordingWriter*>(pPSControl()); }
};

// Builds nodes a and b, far enough apart to fall on different pages when there are two columns,
// with one edge between them.
void addTwoNodes(KWDigraph& graph) {
    KWNode* a = graph.addNode();
    KWNode* b = graph.addNode();
    a->resizeWithoutOcclude(40, 20);
    b->resizeWithoutOcclude(40, 20);
    b->moveTo(200, -100);
    a->pNameText()->pString("a");
    b->pNameText()->pString("b");
    graph.addEdge(a, b);
}

// Each page draws what it shows: a on the first page, b on the second, the edge on both.
TEST(Writer, CallsTheHooksInOrderAndThroughItsTable) {
    KWTempDir dir;
    RecordingGraph graph;
    addTwoNodes(graph);
    graph.pPSControl()->numberOfPageColumns(2);
    ASSERT_EQ(graph.writePostScriptFile(dir.file("out.ps").c_str()), KW_OK);
    EXPECT_EQ(graph.writer().calls,
              "comments prolog nodeProc labelProc edgeProc setup "
              "page edge rect label pageLabel11 "
              "page edge rect label pageLabel12 trailer ");
    // The same writer object serves the next file, so the log has to be emptied or both runs would
    // be compared together.
    graph.writer().calls.clear();
    // Turning labels off drops both the label procedure in the prolog and the label call for each
    // node.
    graph.pPSControl()->labeledNodes(0);
    graph.pPSControl()->showPageLabels(0);
    graph.pPSControl()->drawNodesBeforeEdges(1);
    // One column puts both nodes on the same page, and with nodes drawn first the log shows rect
    // rect edge.
    graph.pPSControl()->numberOfPageColumns(1);
    ASSERT_EQ(graph.writePostScriptFile(dir.file("out.ps").c_str()), KW_OK);
    EXPECT_EQ(graph.writer().calls, "comments prolog nodeProc edgeProc setup page rect rect edge trailer ");
}

// The columns and rows asked for, and those expected after writing. They differ when a scale
// factor is used, since the drawing's size then decides the tiling.
struct PageCase {
    const char* name;
    int useScaleFactor;
    int scaleFactor;
    int columns, rows;
    int expectColumns, expectRows;
    int rotate;
};

class Pages : public ::testing::TestWithParam<PageCase> {};

TEST_P(Pages, TileTheDrawingAndPassGhostscriptCleanly) {
    const PageCase& test = GetParam();
    KWTempDir dir;
    KWDigraph graph;
    kwBuildNetworkGraph(graph, {60, 8});
    ASSERT_EQ(graph.layout(), KW_OK);
    // 1440 x 720 world units: 20 x 10 inches at actual size.
    graph.pFrameBoundingRect()->left(0);
    graph.pFrameBoundingRect()->right(1440);
    graph.pFrameBoundingRect()->bottom(-720);
    graph.pFrameBoundingRect()->top(0);
    // Cleared after the frame is set by hand, because the expected page counts depend on these
    // bounds being used and not ones computed from the layout.
    graph.needsRecalculation(0);
    KWPSControl& writer = *graph.pPSControl();
    writer.useScaleFactor(test.useScaleFactor);
    writer.scaleFactor(test.scaleFactor);
    writer.numberOfPageColumns(test.columns);
    writer.numberOfPageRows(test.rows);
    writer.rotate(test.rotate);
    writer.showCropMarks(1);
    writer.showGraphBorder(1);
    writer.shadows(1);
    writer.pPageLabelText1()->pString("view Home");
    writer.pPageLabelText2()->pString("someone - today");
    std::string path = dir.file("pages.ps");
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    // Read after writing, since the writer stores the tiling it really used back into these
    // settings.
    EXPECT_EQ(writer.numberOfPageColumns(), test.expectColumns);
    EXPECT_EQ(writer.numberOfPageRows(), test.expectRows);
    EXPECT_EQ(writer.numberOfPages(), test.expectColumns * test.expectRows);
    std::string text = kwContents(path);
    // rfind with position 0 can match only at the start, so this tests the first line of the file.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(text.find("%%Pages: " + std::to_string(writer.numberOfPages()) + "\n"), std::string::npos);
    // The colon and space keep the "%%Pages:" header line from being counted as a page.
    EXPECT_EQ(occurrences(text, "%%Page: "), std::size_t(writer.numberOfPages()));
    EXPECT_EQ(occurrences(text, "showpage"), std::size_t(writer.numberOfPages()));
    EXPECT_NE(text.find("(Page 1 of " + std::to_string(writer.numberOfPages()) + ")"), std::string::npos);
    EXPECT_NE(text.find("%%Orientation: " + std::string(test.rotate ? "Landscape" : "Portrait")), std::string::npos);
    // The two closing lines take 10 and 6 characters, newlines included, so nothing may follow the
    // end marker.
    EXPECT_EQ(text.substr(text.size() - 16), "%%Trailer\n%%EOF\n");
    EXPECT_EQ(ghostscriptVerdict(path), "0\n");
}

// At actual size 20 inches over 7.5 is 2.67, so 3 columns, and 10 over 10 is 1 row. Doubled, 40
// over 7.5 gives 6 and 20 over 10 gives 2. Turned, 20 over 10 gives 2 and 10 over 7.5 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Tiling, Pages,
    ::testing::Values(
        // Letter paper with half-inch borders leaves 7.5 x 10 inches (10 x 7.5 turned).
        PageCase{"fitOnePage", 0, 100, 1, 1, 1, 1, 0},
        PageCase{"fitThreeByTwo", 0, 100, 3, 2, 3, 2, 0},
        PageCase{"actualSize", 1, 100, 1, 1, 3, 1, 0},
        PageCase{"doubleSize", 1, 200, 1, 1, 6, 2, 0},
        PageCase{"actualSizeTurned", 1, 100, 1, 1, 2, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, EPSHasOnePageAndTheImagesBoundingBox) {
    KWTempDir dir;
    KWDigraph graph;
    addTwoNodes(graph);
    KWPSControl& writer = *graph.pPSControl();
    writer.EPSF(1);
    writer.pageWidth(5.0);
    writer.pageHeight(3.0);
    writer.pageBorder(0.0);
    // Asks for four columns to show that EPS output overrides the tiling and still has one page.
    writer.numberOfPageColumns(4);
    std::string path = dir.file("image.eps");
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    EXPECT_EQ(writer.numberOfPages(), 1);
    std::string text = kwContents(path);
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    // The box is in points, 72 to the inch: 5 * 72 = 360 and 3 * 72 = 216.
    EXPECT_NE(text.find("%%BoundingBox: 0 0 360 216\n"), std::string::npos);
    // An EPS image is placed inside another document, so it must not change the page device.
    EXPECT_EQ(text.find("setpagedevice"), std::string::npos);
    EXPECT_EQ(ghostscriptVerdict(path), "0\n");
    // Centimetres: 12.7 x 7.62 cm is the same image.
    writer.units(KW_UNITS_CENTIMETRES);
    // At 2.54 cm to the inch these are again 5 and 3 inches, so the box must not change.
    writer.pageWidth(12.7);
    writer.pageHeight(7.62);
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    EXPECT_NE(kwContents(path).find("%%BoundingBox: 0 0 360 216\n"), std::string::npos);
}

TEST(Writer, HostileTextsStayInsideTheirStrings) {
    KWTempDir dir;
    KWDigraph graph;
    addTwoNodes(graph);
    graph.nodeAt(0)->pNameText()->pString("Router (A\\ ) show quit (");
    // Written raw, the newline would start a false page comment; as an octal escape it stays
    // within the string's line.
    graph.nodeAt(1)->pNameText()->pString("100% %%EOF\n%%Page: 9 9");
    KWPSControl& writer = *graph.pPSControl();
    // Ends a string early if its parenthesis is not escaped, after which quit would run as an
    // operator.
    writer.pNodeFontText()->pString("Helvetica) cvn quit (");
    writer.pPageLabelText1()->pString("Home\n%%EOF (");
    writer.pPageLabelText2()->pString(")");
    std::string path = dir.file("hostile.ps");
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    std::string text = kwContents(path);
    // No text starts a line of its own: the comments a spooler reads stay as written.
    EXPECT_EQ(occurrences(text, "\n%%EOF"), 1u);
    EXPECT_EQ(occurrences(text, "\n%%Page: "), 1u);
    // A quit that ran would end Ghostscript before it printed the stack depth, so "0" also shows
    // that none of the texts was executed.
    EXPECT_EQ(ghostscriptVerdict(path), "0\n");
}

TEST(Writer, ReportsFilesItCannotWrite) {
    KWTempDir dir;
    KWDigraph graph;
    addTwoNodes(graph);
    // This device opens normally and refuses the data, so the failure has to be noticed while
    // writing or closing.
    EXPECT_EQ(graph.writePostScriptFile("/dev/full"), KW_FAILED);
    EXPECT_EQ(graph.writePostScriptFile("/nonexistent/dir/out.ps"), KW_FAILED);
    EXPECT_EQ(graph.writePostScriptFile(nullptr), KW_BAD_ARGUMENT);
    std::string victim = dir.file("victim"), link = dir.file("out.ps");
    std::ofstream(victim) << "keep";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    // A link at the path is refused here, whereas saving a settings model file replaces the link.
    EXPECT_EQ(graph.writePostScriptFile(link.c_str()), KW_FAILED);
    EXPECT_EQ(kwContents(victim), "keep");
    // A page without printable area writes nothing.
    graph.pPSControl()->pageBorder(5.0);
    // Borders of 5 inches on both sides take 10 from a page 8.5 inches wide. The check comes
    // before the file is created, as the access() call confirms.
    EXPECT_EQ(graph.writePostScriptFile(dir.file("none.ps").c_str()), KW_FAILED);
    EXPECT_NE(access(dir.file("none.ps").c_str(), F_OK), 0);
}

TEST(Writer, GreyOutputWritesEveryColourAsItsGreyLevel) {
    KWTempDir dir;
    KWDigraph graph;
    addTwoNodes(graph);
    KWPSControl& writer = *graph.pPSControl();
    writer.pNodeColor()->red(1.0);
    writer.pNodeColor()->green(0.0);
    writer.pNodeColor()->blue(0.0);
    std::string path = dir.file("grey.ps");
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    // The first three numbers are the node colour as set, pure red.
    EXPECT_NE(kwContents(path).find("1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0 KWNODEC"), std::string::npos);
    writer.color(0);
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    // Pure red has a grey level of 0.3, and it is written three times so that the line keeps its
    // format.
    EXPECT_NE(kwContents(path).find("0.3000 0.3000 0.3000 0.0000 0.0000 0.0000 0 KWNODEC"), std::string::npos);
}

TEST(Writer, LargeNetworkPassesGhostscript) {
    KWTempDir dir;
    KWDigraph graph;
    kwBuildNetworkGraph(graph, {400, 18});
    graph.layoutStyle(KW_STYLE_CIRCULAR);
    ASSERT_EQ(graph.layout(), KW_OK);
    graph.pPSControl()->numberOfPageColumns(2);
    graph.pPSControl()->numberOfPageRows(2);
    std::string path = dir.file("network.ps");
    ASSERT_EQ(graph.writePostScriptFile(path.c_str()), KW_OK);
    EXPECT_EQ(ghostscriptVerdict(path), "0\n");
    // Each page carries only what it shows.
    EXPECT_LT(occurrences(kwContents(path), "KWNODELBL\n"), 4u * graph.numberOfNodes());
}

}  // namespace

namespace {

TEST(Writer, ResizesNodesToHoldTheirLabels) {
    KWDigraph graph;
    addTwoNodes(graph);
    graph.nodeAt(0)->pNameText()->pString("a rather long element name");
    KWPSControl& writer = *graph.pPSControl();
    writer.nodeFontSizeWorld(10.0);
    EXPECT_EQ(writer.resizeNodesToLabels(&graph), KW_OK);
    // 26 characters at about 0.6 of the font size each.
    EXPECT_EQ(graph.nodeAt(0)->width(), 156);
    // The label "b" needs far less than 40, and the width stays: nodes grow to fit a label but do
    // not shrink to it.
    EXPECT_EQ(graph.nodeAt(1)->width(), 40);
    EXPECT_EQ(writer.resizeNodesToLabels(nullptr), KW_BAD_ARGUMENT);
}

}  // namespace
