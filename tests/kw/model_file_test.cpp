// Settings model files: what the library saves, the hooks, and files that are not ours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kw/kw.h"
#include "temp_files.h"

namespace {


// Checks that settings saved as text come back unchanged, that a program can add its own section,
// and that unusable values leave the settings alone. The text is pairs of lines, a key line
// starting with "// " and then its value line. Tests save from one KWDigraph and read into
// another, or put raw text in a temporary file with write() before reading it. SectionGraph
// supplies a SectionFile through newMasterModelFile(), and its two overridden hooks write the
// extra section and receive value lines. SectionFile::flag is static, so the tests that use it
// must set it first.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A program's section: its own keys after the library's, and the unknown ones it sees.
class SectionFile : public KWMasterModelFile {
public:
    explicit SectionFile(KWDigraph* graph, std::vector<std::string>* seen) : KWMasterModelFile(graph), seen_(seen) {}
    int writeDerivedSpecificParams() override {
        // The base call comes first so that the program's keys land after the library's. Results
        // are joined with |, so a failure in one line is still reported after later lines succeed.
        int result = KWMasterModelFile::writeDerivedSpecificParams();
        result |= writeLine("// Section");
        // The section title is written as a key with "Options" as its value, which keeps the file
        // in strict key and value pairs.
        result |= writeLine("Options");
        result |= writeLine("// flag");
        return result | writeTrueOrFalse(flag);
    }
    // Receives one value line, while pDoubleSlashText() still holds the key line read before it.
    // Returning 1 claims the value; 0 means nobody knew the key.
    int processDigraphCurrentLine(const char* line) override {
        if (std::string(pDoubleSlashText()->pString()) == "// flag") {
            flag = std::string(line) == "TRUE";
            return 1;
        }
        // The library gets its turn only after the program's own key has been ruled out, so seen_
        // collects just what both of them declined.
        int taken = KWMasterModelFile::processDigraphCurrentLine(line);
        if (!taken) seen_->push_back(std::string(pDoubleSlashText()->pString()) + "=" + line);
        return taken;
    }
    // Shared by all SectionFile objects because each graph makes its own; the value set for
    // writing and the value read back are looked at without access to either object.
    static int flag;

private:
    // Points into the SectionGraph that made this object and is not owned, so the graph's vector
    // must outlive it.
    std::vector<std::string>* seen_;
};
int SectionFile::flag = 0;

class SectionGraph : public KWDigraph {
public:
    KWMasterModelFile* newMasterModelFile() override { return new SectionFile(this, &seen); }
    std::vector<std::string> seen;
};

TEST(ModelFile, SavesAndRestoresStyleTailorsAndSubnetMasks) {
    KWTempDir dir;
    std::string path = dir.file("layout");
    KWDigraph saved;
    saved.layoutStyle(KW_STYLE_SYMMETRIC);
    KWHTailor& hierarchical = *saved.pHGraph()->pHTailor();
    hierarchical.hlevelOrientation(1);
    hierarchical.hlevelJustification(2);
    hierarchical.minimumSlopePercent(30);
    hierarchical.pHLevelFramePercent()->framePercent(150);
    hierarchical.pHNodeFramePercent()->framePercent(75);
    hierarchical.staggerEndNodes(1);
    hierarchical.undirected(1);
    KWCTailor& circular = *saved.pCGraph()->pCTailor();
    circular.nodeSpacingMultiplier(2.25);
    circular.clusterByIPAddress(1);
    circular.automateGroupIDs(1);
    circular.edgeDegree(12);
    KWSTailor& symmetric = *saved.pSGraph()->pSTailor();
    symmetric.epsilon(0.75);
    symmetric.randomSeed(42);
    symmetric.shrinkagePercent(15);
    symmetric.occlude(0);
    auto entry = new KWIPAddress;
    entry->setIPAddressFromString("172.16.0.0");
    // Four bytes, ff ff ff 00, which must come back below as the text 255.255.255.0.
    entry->pSubnetMask()->value(0xffffff00u);
    saved.pCGraph()->addSubnetEntry(entry);
    ASSERT_EQ(saved.writeModelFile(path.c_str()), KW_OK);

    KWDigraph restored;
    ASSERT_EQ(restored.readModelFile(path.c_str()), KW_OK);
    EXPECT_EQ(restored.layoutStyle(), KW_STYLE_SYMMETRIC);
    const KWHTailor& h = *restored.pHGraph()->pHTailor();
    EXPECT_EQ(h.hlevelOrientation(), 1);
    EXPECT_EQ(h.hlevelJustification(), 2);
    EXPECT_EQ(h.minimumSlopePercent(), 30);
    EXPECT_EQ(h.pHLevelFramePercent()->framePercent(), 150);
    EXPECT_EQ(h.pHNodeFramePercent()->framePercent(), 75);
    EXPECT_EQ(h.staggerEndNodes(), 1);
    EXPECT_EQ(h.undirected(), 1);
    const KWCTailor& c = *restored.pCGraph()->pCTailor();
    EXPECT_DOUBLE_EQ(c.nodeSpacingMultiplier(), 2.25);
    EXPECT_EQ(c.clusterByIPAddress(), 1);
    EXPECT_EQ(c.automateGroupIDs(), 1);
    EXPECT_EQ(c.edgeDegree(), 12);
    const KWSTailor& s = *restored.pSGraph()->pSTailor();
    EXPECT_DOUBLE_EQ(s.epsilon(), 0.75);
    EXPECT_EQ(s.randomSeed(), 42);
    EXPECT_EQ(s.shrinkagePercent(), 15);
    EXPECT_EQ(s.occlude(), 0);
    ASSERT_EQ(restored.pCGraph()->pSubnetMaskDList()->count(), 1u);
    // The cast holds because the list was filled from subnet mask entries alone.
    auto back = static_cast<KWIPAddress*>(restored.pCGraph()->pSubnetMaskDList()->first());
    EXPECT_EQ(back->ipAddressText(), "172.16.0.0");
    EXPECT_EQ(back->subnetMaskText(), "255.255.255.0");
    // Every key line is followed by one value line.
    std::istringstream lines(kwContents(path));
    std::string line;
    // Each round consumes two lines. An odd number of lines fails the inner getline, and a value
    // that itself looks like a key fails the last check.
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.rfind("// ", 0), 0u) << line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_NE(line.rfind("//", 0), 0u) << line;
    }
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // Masking with 0777 drops the file type bits; what remains must be read and write for the
    // owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(ModelFile, HooksAddASectionAndSeeTheKeysNobodyClaims) {
    KWTempDir dir;
    std::string path = dir.file("layout");
    SectionGraph graph;
    SectionFile::flag = 1;
    ASSERT_EQ(graph.writeModelFile(path.c_str()), KW_OK);
    std::string text = kwContents(path);
    EXPECT_NE(text.find("// layoutStyle\n0\n"), std::string::npos);
    // The program's section follows the library's own.
    EXPECT_GT(text.find("// Section\nOptions\n// flag\nTRUE\n"), text.find("// symmetric."));
    write(path, text + "// unknownKey\nsome value\n\n");
    // Cleared between writing and reading, so the 1 expected below can only have come from the
    // file.
    SectionFile::flag = 0;
    SectionGraph reader;
    // A value other than the saved 32, to show that reading overwrites what the reader had.
    reader.pHGraph()->pHTailor()->hnodeSpacing(5);
    ASSERT_EQ(reader.readModelFile(path.c_str()), KW_OK);
    EXPECT_EQ(SectionFile::flag, 1);
    EXPECT_EQ(reader.pHGraph()->pHTailor()->hnodeSpacing(), 32);
    // The blank last line arrives as an empty value under "// unknownKey", since a key stays
    // current until another key line replaces it. "// flag" is absent because the hook claimed it.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"// Section=Options", "// unknownKey=some value", "// unknownKey="}));
}

struct BadValueCase {
    const char* name;
    const char* text;
};

class BadValues : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadValues, LeaveTheSettingsAsTheyWere) {
    KWTempDir dir;
    std::string path = dir.file("layout");
    write(path, GetParam().text);
    KWDigraph graph;
    // Set to a style none of the files names, so a wrongly accepted value would show. The 32 and
    // 1.5 below are the values a new graph starts with.
    graph.layoutStyle(KW_STYLE_CIRCULAR);
    ASSERT_EQ(graph.readModelFile(path.c_str()), KW_OK);
    EXPECT_EQ(graph.layoutStyle(), KW_STYLE_CIRCULAR);
    EXPECT_EQ(graph.pHGraph()->pHTailor()->hnodeSpacing(), 32);
    EXPECT_DOUBLE_EQ(graph.pCGraph()->pCTailor()->nodeSpacingMultiplier(), 1.5);
    EXPECT_TRUE(graph.pCGraph()->pSubnetMaskDList()->isEmpty());
}

// A bad value is skipped and reading still ends in KW_OK. The long spacing, about 1e20, does not
// fit even a 64-bit integer, and the two subnet cases lack a mask or have one with three parts.
INSTANTIATE_TEST_SUITE_P(
    Files, BadValues,
    ::testing::Values(BadValueCase{"styleOutOfRange", "// layoutStyle\n7\n"},
                      BadValueCase{"styleNotANumber", "// layoutStyle\ncircular\n"},
                      BadValueCase{"spacingTooLarge", "// hierarchical.hnodeSpacing\n99999999999999999999\n"},
                      BadValueCase{"multiplierText", "// circular.nodeSpacingMultiplier\nwide\n"},
                      BadValueCase{"subnetWithoutMask", "// subnetMask\n10.0.0.0\n"},
                      BadValueCase{"subnetBadMask", "// subnetMask\n10.0.0.0 255.0.0\n"},
                      BadValueCase{"valueWithoutKey", "32\n// \n"},
                      BadValueCase{"binary", "\x01\xff//x\n\x02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelFile, MissingFileIsNothingToRead) {
    KWDigraph graph;
    // A file that is not there is an ordinary outcome for reading, distinct from a null path,
    // while writing into a missing directory is a failure.
    EXPECT_EQ(graph.readModelFile("/nonexistent/dir/layout"), KW_NOTHING_DONE);
    EXPECT_EQ(graph.readModelFile(nullptr), KW_BAD_ARGUMENT);
    EXPECT_EQ(graph.writeModelFile("/nonexistent/dir/layout"), KW_FAILED);
    EXPECT_EQ(graph.writeModelFile(""), KW_BAD_ARGUMENT);
}

TEST(ModelFile, ALinkAtThePathIsReplacedNeverFollowed) {
    KWTempDir dir;
    std::string victim = dir.file("victim");
    std::string path = dir.file("otk_vmr.mdl.1");
    write(victim, "keep me\n");
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    KWDigraph graph;
    ASSERT_EQ(graph.writeModelFile(path.c_str()), KW_OK);
    EXPECT_EQ(kwContents(victim), "keep me\n");
    struct stat status {};
    // lstat looks at the path itself. With stat, a link left in place would pass as a regular
    // file, because its target is one.
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
}

}  // namespace
