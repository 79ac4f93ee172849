// Layout settings ("tailors"): the common ones and one class per layout style.
#pragma once
#include "kw/kwobject.h"
#include "kw/kwsetting.h"

class KWASCIIFile;

class KWTailor : public KWObject {
public:
    KWTailor() = default;
    KW_OBJECT_COPIES(KWTailor, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWTailor& other);

    // Writes every setting as "// prefix.name" lines with their values.
    virtual int writeSettings(KWASCIIFile& file, const char* prefix) const;
    // Takes the value line of key when key is one of this tailor's; 1 taken, 0 not.
    virtual int readSetting(const char* key, const char* prefix, const char* value);

    // Spacings scale with the largest node when on.
    KW_SETTING(int, magnifiedSpacing, 0)
    // Gap between the drawing and its frame, and between separate drawings.
    KW_SETTING(int, digraphSpacing, 32)
    // Edge ends are cut back to the node outlines.
    KW_SETTING(int, occlude, 1)
    // Edge direction is ignored; the layout orients edges itself.
    KW_SETTING(int, undirected, 0)
    // A new random seed for every run.
    KW_SETTING(int, randomize, 0)
    // The nodes' present positions are the starting point.
    KW_SETTING(int, useSavedCoordinates, 0)
};

// A frame around a node or a level, as a percent of its size.
class KWFramePercent : public KWObject {
public:
    KWFramePercent() = default;
    explicit KWFramePercent(int percent) : framePercent_(percent) {}
    KW_OBJECT_COPIES(KWFramePercent, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWFramePercent& other) { framePercent_ = other.framePercent_; }
    KW_SETTING(int, framePercent, 100)
};

class KWHTailor : public KWTailor {
public:
    KWHTailor() = default;
    KW_OBJECT_COPIES(KWHTailor, KWTailor)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWHTailor& other);
    int writeSettings(KWASCIIFile& file, const char* prefix) const override;
    int readSetting(const char* key, const char* prefix, const char* value) override;

    KWFramePercent* pHLevelFramePercent() { return &levelFrame_; }
    KWFramePercent* pHNodeFramePercent() { return &nodeFrame_; }
    const KWFramePercent* pHLevelFramePercent() const { return &levelFrame_; }
    const KWFramePercent* pHNodeFramePercent() const { return &nodeFrame_; }

    // 0 levels are rows (top to bottom), 1 levels are columns (left to right).
    KW_SETTING(int, hlevelOrientation, 0)
    // Nodes of a level line up: 0 on their centres, 1 on the top (left) edge, 2 on the bottom (right) edge.
    KW_SETTING(int, hlevelJustification, 0)
    KW_SETTING(int, hnodeSpacing, 32)
    KW_SETTING(int, hlevelSpacing, 64)
    // The least slope of an edge between levels, in percent (rise over run).
    KW_SETTING(int, minimumSlopePercent, 0)
    // Extent along the level of a stretchable node before it is stretched over its neighbours.
    KW_SETTING(int, stretchableSize, 48)
    // End nodes (one edge) alternate between two depths within their level.
    KW_SETTING(int, staggerEndNodes, 0)
    KW_SETTING(int, staggerEndNodesBy, 32)

private:
    KWFramePercent levelFrame_{100};
    KWFramePercent nodeFrame_{50};
};

class KWCTailor : public KWTailor {
public:
    KWCTailor() = default;
    KW_OBJECT_COPIES(KWCTailor, KWTailor)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWCTailor& other);
    int writeSettings(KWASCIIFile& file, const char* prefix) const override;
    int readSetting(const char* key, const char* prefix, const char* value) override;

    // One circle per group number.
    KW_SETTING(int, clusterByGroupID, 0)
    // One circle per subnet (the addresses under the masks of the subnet list).
    KW_SETTING(int, clusterByIPAddress, 0)
    // The layout gives group numbers: to ungrouped nodes when clustering by group,
    // otherwise every node gets the number of its circle (0 without clustering).
    KW_SETTING(int, automateGroupIDs, 0)
    // Room on a circle per node, in node diameters.
    KW_SETTING(double, nodeSpacingMultiplier, 1.5)
    // A node with at least this many edges sits at the centre of its circle; 0 never.
    KW_SETTING(int, edgeDegree, 0)
};

class KWSTailor : public KWTailor {
public:
    KWSTailor() = default;
    KW_OBJECT_COPIES(KWSTailor, KWTailor)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWSTailor& other);
    int writeSettings(KWASCIIFile& file, const char* prefix) const override;
    int readSetting(const char* key, const char* prefix, const char* value) override;

    // Clear room kept around every node, as a percent of its size.
    KW_SETTING(int, regularNodeFramePercent, 20)
    // Step of the spreading that removes overlaps, in percent; 0 spreads exactly as far as needed.
    KW_SETTING(int, shrinkagePercent, 0)
    // Convergence threshold of the spring model; smaller runs longer.
    KW_SETTING(double, epsilon, 0.5)
    KW_SETTING(int, randomSeed, 1)
};
