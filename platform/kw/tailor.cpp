/*
 * Holds the layout settings of the general, hierarchical, circular and symmetric tailors, copies
 * them, and moves them to and from model files. Static tables pair a setting's name with its
 * getter and setter, and the same table serves writing and reading, so the two directions cannot
 * drift apart. A derived tailor handles the base settings first when reading, then its own tables.
 * The parsers and the key builder at the top are shared by the templates that walk these tables.
 */
#include "kw/kwtailor.h"

#include <climits>

#include "setting_table.h"

// Skips leading blanks, which from_chars does not do itself, and ignores text after the digits:
// "12abc" gives 12. A null, non-numeric or out-of-range text returns false, and value may have
// been overwritten by then.
bool kwParseLong(const char* text, long& value) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t') ++text;
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    // The int range is checked here because kwReadSetting casts the result to int; without it a
    // large number would be stored as a different one.
    return error == std::errc() && rest != text && value >= INT_MIN && value <= INT_MAX;
}

// Follows the same rules for blanks and trailing text as kwParseLong, but has no range check
// beyond that of double.
bool kwParseDouble(const char* text, double& value) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t') ++text;
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest != text;
}

// Prefix "view" and name "occlude" give "// view.occlude". The slashes are part of the key, and
// reading compares the whole string, so a key from the file must carry them too.
std::string kwSettingKey(const char* prefix, const char* name) {
    return std::string("// ") + prefix + "." + name;
}

// The names are the file format: after a rename, values in existing files are no longer
// recognised. Getter and setter share one overloaded name, and the row's member types pick the
// right overload. The list is static so that its backing array outlives the call.
static const std::initializer_list<KWIntSetting<KWTailor>>& tailorInts() {
    static const std::initializer_list<KWIntSetting<KWTailor>> rows = {
        {"magnifiedSpacing", &KWTailor::magnifiedSpacing, &KWTailor::magnifiedSpacing},
        {"digraphSpacing", &KWTailor::digraphSpacing, &KWTailor::digraphSpacing},
        {"occlude", &KWTailor::occlude, &KWTailor::occlude},
        {"undirected", &KWTailor::undirected, &KWTailor::undirected},
        {"randomize", &KWTailor::randomize, &KWTailor::randomize},
        {"useSavedCoordinates", &KWTailor::useSavedCoordinates, &KWTailor::useSavedCoordinates},
    };
    return rows;
}

// Copies just the fields shared by the tailors, even when source is of a derived type. A null
// source or one of an unrelated type changes nothing.
void KWTailor::vCopyConstructor(const KWObject* source) {
    if (auto tailor = dynamic_cast<const KWTailor*>(source)) KWTailor::memberwiseConstructorShared(*tailor);
}

// A field added to the class needs a line here as well, or copies made through vCopyConstructor
// keep their old value for it.
void KWTailor::memberwiseConstructorShared(const KWTailor& other) {
    magnifiedSpacing_ = other.magnifiedSpacing_;
    digraphSpacing_ = other.digraphSpacing_;
    occlude_ = other.occlude_;
    undirected_ = other.undirected_;
    randomize_ = other.randomize_;
    useSavedCoordinates_ = other.useSavedCoordinates_;
}

int KWTailor::writeSettings(KWASCIIFile& file, const char* prefix) const {
    return kwWriteSettings(file, prefix, *this, tailorInts());
}

// Returns 1 when the key is one of the shared settings, even if its value is not a number; the
// setting then keeps its current value.
int KWTailor::readSetting(const char* key, const char* prefix, const char* value) {
    return kwReadSetting(key, prefix, value, *this, tailorInts());
}

void KWFramePercent::vCopyConstructor(const KWObject* source) {
    if (auto frame = dynamic_cast<const KWFramePercent*>(source)) memberwiseConstructorShared(*frame);
}

// These rows cover the fields held directly by the tailor; the two frame percents go through
// frameInts because they live in member objects.
static const std::initializer_list<KWIntSetting<KWHTailor>>& hierarchicalInts() {
    using T = KWHTailor;
    static const std::initializer_list<KWIntSetting<T>> rows = {
        {"hlevelOrientation", &T::hlevelOrientation, &T::hlevelOrientation},
        {"hlevelJustification", &T::hlevelJustification, &T::hlevelJustification},
        {"hnodeSpacing", &T::hnodeSpacing, &T::hnodeSpacing},
        {"hlevelSpacing", &T::hlevelSpacing, &T::hlevelSpacing},
        {"minimumSlopePercent", &T::minimumSlopePercent, &T::minimumSlopePercent},
        {"stretchableSize", &T::stretchableSize, &T::stretchableSize},
        {"staggerEndNodes", &T::staggerEndNodes, &T::staggerEndNodes},
        {"staggerEndNodesBy", &T::staggerEndNodesBy, &T::staggerEndNodesBy},
    };
    return rows;
}

// The two frame percents are written as settings of the tailor itself.
static const std::initializer_list<KWIntSetting<KWFramePercent>>& frameInts() {
    static const std::initializer_list<KWIntSetting<KWFramePercent>> rows = {
        {"framePercent", &KWFramePercent::framePercent, &KWFramePercent::framePercent},
    };
    return rows;
}

// Uses assignment, and asks for a hierarchical source: a plain KWTailor fails the cast and leaves
// this object unchanged.
void KWHTailor::vCopyConstructor(const KWObject* source) {
    if (auto tailor = dynamic_cast<const KWHTailor*>(source)) *this = *tailor;
}

// Copies this class's own fields and both frames, but not the base fields.
void KWHTailor::memberwiseConstructorShared(const KWHTailor& other) {
    hlevelOrientation_ = other.hlevelOrientation_;
    hlevelJustification_ = other.hlevelJustification_;
    hnodeSpacing_ = other.hnodeSpacing_;
    hlevelSpacing_ = other.hlevelSpacing_;
    minimumSlopePercent_ = other.minimumSlopePercent_;
    stretchableSize_ = other.stretchableSize_;
    staggerEndNodes_ = other.staggerEndNodes_;
    staggerEndNodesBy_ = other.staggerEndNodesBy_;
    levelFrame_ = other.levelFrame_;
    nodeFrame_ = other.nodeFrame_;
}

// Joins the results with | rather than || so that a failure in one group does not keep the others
// from being written. The language does not fix the order in which the operands run, and reading
// goes by key, so it does not depend on the order of the groups.
int KWHTailor::writeSettings(KWASCIIFile& file, const char* prefix) const {
    // Both frames use the same row name, so the prefix has to tell them apart: "view" gives "//
    // view.hlevel.framePercent" and "// view.hnode.framePercent".
    std::string levelPrefix = std::string(prefix) + ".hlevel";
    std::string nodePrefix = std::string(prefix) + ".hnode";
    return KWTailor::writeSettings(file, prefix) | kwWriteSettings(file, prefix, *this, hierarchicalInts()) |
           kwWriteSettings(file, levelPrefix.c_str(), levelFrame_, frameInts()) |
           kwWriteSettings(file, nodePrefix.c_str(), nodeFrame_, frameInts());
}

// Stops at the first group that knows the key. The prefixes have to be built exactly as in
// writeSettings, or the frame percents are not found again.
int KWHTailor::readSetting(const char* key, const char* prefix, const char* value) {
    std::string levelPrefix = std::string(prefix) + ".hlevel";
    std::string nodePrefix = std::string(prefix) + ".hnode";
    return KWTailor::readSetting(key, prefix, value) || kwReadSetting(key, prefix, value, *this, hierarchicalInts()) ||
           kwReadSetting(key, levelPrefix.c_str(), value, levelFrame_, frameInts()) ||
           kwReadSetting(key, nodePrefix.c_str(), value, nodeFrame_, frameInts());
}

static const std::initializer_list<KWIntSetting<KWCTailor>>& circularInts() {
    static const std::initializer_list<KWIntSetting<KWCTailor>> rows = {
        {"clusterByGroupID", &KWCTailor::clusterByGroupID, &KWCTailor::clusterByGroupID},
        {"clusterByIPAddress", &KWCTailor::clusterByIPAddress, &KWCTailor::clusterByIPAddress},
        {"automateGroupIDs", &KWCTailor::automateGroupIDs, &KWCTailor::automateGroupIDs},
        {"edgeDegree", &KWCTailor::edgeDegree, &KWCTailor::edgeDegree},
    };
    return rows;
}

// Kept apart from the integer rows because those parse whole numbers: a multiplier of 1.5 would be
// read there as 1.
static const std::initializer_list<KWDoubleSetting<KWCTailor>>& circularDoubles() {
    static const std::initializer_list<KWDoubleSetting<KWCTailor>> rows = {
        {"nodeSpacingMultiplier", &KWCTailor::nodeSpacingMultiplier, &KWCTailor::nodeSpacingMultiplier},
    };
    return rows;
}

void KWCTailor::vCopyConstructor(const KWObject* source) {
    if (auto tailor = dynamic_cast<const KWCTailor*>(source)) *this = *tailor;
}

// Covers the circular fields alone; vCopyConstructor goes through assignment instead.
void KWCTailor::memberwiseConstructorShared(const KWCTailor& other) {
    clusterByGroupID_ = other.clusterByGroupID_;
    clusterByIPAddress_ = other.clusterByIPAddress_;
    automateGroupIDs_ = other.automateGroupIDs_;
    nodeSpacingMultiplier_ = other.nodeSpacingMultiplier_;
    edgeDegree_ = other.edgeDegree_;
}

int KWCTailor::writeSettings(KWASCIIFile& file, const char* prefix) const {
    return KWTailor::writeSettings(file, prefix) | kwWriteSettings(file, prefix, *this, circularInts(), circularDoubles());
}

// Base settings are tried first, so a row here that reused a base name would never be reached.
int KWCTailor::readSetting(const char* key, const char* prefix, const char* value) {
    return KWTailor::readSetting(key, prefix, value) ||
           kwReadSetting(key, prefix, value, *this, circularInts(), circularDoubles());
}

// The symmetric layout passes the seed to the engine and the two percents to the step that spreads
// overlapping nodes.
static const std::initializer_list<KWIntSetting<KWSTailor>>& symmetricInts() {
    static const std::initializer_list<KWIntSetting<KWSTailor>> rows = {
        {"regularNodeFramePercent", &KWSTailor::regularNodeFramePercent, &KWSTailor::regularNodeFramePercent},
        {"shrinkagePercent", &KWSTailor::shrinkagePercent, &KWSTailor::shrinkagePercent},
        {"randomSeed", &KWSTailor::randomSeed, &KWSTailor::randomSeed},
    };
    return rows;
}

// Epsilon is stored as read. The symmetric layout raises a negative value to zero and scales it
// for the engine.
static const std::initializer_list<KWDoubleSetting<KWSTailor>>& symmetricDoubles() {
    static const std::initializer_list<KWDoubleSetting<KWSTailor>> rows = {
        {"epsilon", &KWSTailor::epsilon, &KWSTailor::epsilon},
    };
    return rows;
}

void KWSTailor::vCopyConstructor(const KWObject* source) {
    if (auto tailor = dynamic_cast<const KWSTailor*>(source)) *this = *tailor;
}

void KWSTailor::memberwiseConstructorShared(const KWSTailor& other) {
    regularNodeFramePercent_ = other.regularNodeFramePercent_;
    shrinkagePercent_ = other.shrinkagePercent_;
    epsilon_ = other.epsilon_;
    randomSeed_ = other.randomSeed_;
}

// As in the other tailors, | makes both groups run whatever the first one returns.
int KWSTailor::writeSettings(KWASCIIFile& file, const char* prefix) const {
    return KWTailor::writeSettings(file, prefix) |
           kwWriteSettings(file, prefix, *this, symmetricInts(), symmetricDoubles());
}

int KWSTailor::readSetting(const char* key, const char* prefix, const char* value) {
    return KWTailor::readSetting(key, prefix, value) ||
           kwReadSetting(key, prefix, value, *this, symmetricInts(), symmetricDoubles());
}
