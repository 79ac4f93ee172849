// Settings model files: "// key" lines, each followed by one value line.
#pragma once
#include <cstdio>
#include "kw/kwtext.h"

class KWDigraph;

// Line-oriented text file with the "// key" convention.
class KWASCIIFile : public KWObject {
public:
    KWASCIIFile() = default;
    KW_OBJECT_COPIES(KWASCIIFile, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    // The stream is not shared by a copy.
    void memberwiseConstructorShared(const KWASCIIFile& other) { doubleSlash_ = other.doubleSlash_; }

    FILE* pStream() const { return stream_; }
    void pStream(FILE* stream) { stream_ = stream; }
    // The last "//" line read, as it stands ("// key").
    KWText* pDoubleSlashText() { return &doubleSlash_; }

    // Each writes one line; 0, 2 on a write failure, 4 without a stream.
    int writeLine(const char* text);
    int writeKeyValue(const char* key, const char* value);
    int writeKeyInt(const char* key, long value);
    int writeKeyDouble(const char* key, double value);
    // "TRUE" for a non-zero value, else "FALSE".
    int writeTrueOrFalse(int value);

private:
    FILE* stream_ = nullptr;
    KWText doubleSlash_;
};

// The graph's own settings: layout style, the three tailors, the subnet list; a derived
// class adds its section through the two hooks.
class KWMasterModelFile : public KWASCIIFile {
public:
    explicit KWMasterModelFile(KWDigraph* graph = nullptr) : graph_(graph) {}
    KW_OBJECT_COPIES(KWMasterModelFile, KWASCIIFile)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWMasterModelFile& other);

    // Called after the graph's own settings are written; the base writes nothing. 0 or 2.
    virtual int writeDerivedSpecificParams();
    // Called for every value line with pDoubleSlashText holding its key. The base takes the
    // graph's own keys and ignores the rest; 1 when the key was taken, else 0.
    virtual int processDigraphCurrentLine(const char* line);

    KWDigraph* pDigraph() const { return graph_; }
    void pDigraph(KWDigraph* graph) { graph_ = graph; }

    // Writes the whole file by replacing path in one step, so a reader never sees half a
    // file and a link at path is replaced rather than followed. 0, 2 on failure, 4 without
    // a path or graph.
    int writeModelFile(const char* path);
    // Reads path line by line. 0, 1 when it cannot be opened (settings stay), 4 without a
    // path or graph.
    int readModelFile(const char* path);

private:
    int writeGraphParams();
    KWDigraph* graph_;
};
