/*
 * Saves a graph's layout settings as text and loads them back, in a format where a line starting
 * with // is a key and the lines after it carry its values. Writing goes through writeKeyValue and
 * its typed variants onto the stream that writeModelFile sets before the first line and clears
 * before the file is closed. Reading keeps the latest key line in pDoubleSlashText and hands the
 * lines below it to processDigraphCurrentLine, which picks the part of the graph that takes the
 * value.
 */
#include "kw/kwmodelfile.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kw/kwdigraph.h"
#include "setting_table.h"

namespace {

// The // belongs to the key because readModelFile stores the whole key line, and
// processDigraphCurrentLine compares against all of it.
const char* const KW_STYLE_KEY = "// layoutStyle";
const char* const KW_SUBNET_KEY = "// subnetMask";
const char* const KW_HIERARCHICAL_PREFIX = "hierarchical";
const char* const KW_CIRCULAR_PREFIX = "circular";
const char* const KW_SYMMETRIC_PREFIX = "symmetric";

struct FileClose {
    void operator()(FILE* stream) const { std::fclose(stream); }
};
using UniqueFile = std::unique_ptr<FILE, FileClose>;

// getline's buffer, released however the reading ends.
struct LineBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    LineBuffer() = default;
    // A copy would free the same buffer twice.
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(data); }
};

// "10.0.0.0 255.255.0.0": a network and its mask.
KWIPAddress* parseSubnetEntry(const char* line) {
    // Splits at the first blank. Without one, or when either half is rejected, the caller gets
    // null and nothing has been allocated.
    const char* blank = std::strchr(line, ' ');
    if (!blank) return nullptr;
    KWIPAddress network, mask;
    if (network.setIPAddressFromString(std::string(line, blank).c_str()) != 0) return nullptr;
    if (mask.setIPAddressFromString(blank + 1) != 0) return nullptr;
    auto entry = new KWIPAddress(network);
    *entry->pSubnetMask() = *mask.pIPOctet();
    return entry;
}

}  // namespace

void KWASCIIFile::vCopyConstructor(const KWObject* source) {
    if (auto file = dynamic_cast<const KWASCIIFile*>(source)) KWASCIIFile::memberwiseConstructorShared(*file);
}

int KWASCIIFile::writeLine(const char* text) {
    if (!stream_ || !text) return KW_BAD_ARGUMENT;
    if (std::fputs(text, stream_) == EOF || std::fputc('\n', stream_) == EOF) return KW_FAILED;
    return KW_OK;
}

int KWASCIIFile::writeKeyValue(const char* key, const char* value) { return writeLine(key) | writeLine(value); }

int KWASCIIFile::writeKeyInt(const char* key, long value) { return writeKeyValue(key, std::to_string(value).c_str()); }

int KWASCIIFile::writeKeyDouble(const char* key, double value) {
    char buffer[64];
    // to_chars gives the shortest text that reads back as the same double, whatever the locale. It
    // adds no terminator, so one byte is held back for it.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (error != std::errc()) return KW_FAILED;
    *end = '\0';
    return writeKeyValue(key, buffer);
}

int KWASCIIFile::writeTrueOrFalse(int value) { return writeLine(value ? "TRUE" : "FALSE"); }

void KWMasterModelFile::vCopyConstructor(const KWObject* source) {
    if (auto file = dynamic_cast<const KWMasterModelFile*>(source)) *this = *file;
}

// Copies the pointer and not the graph, so both files then refer to the same one.
void KWMasterModelFile::memberwiseConstructorShared(const KWMasterModelFile& other) { graph_ = other.graph_; }

// Runs after writeGraphParams while the stream is still set, so lines added here would follow the
// graph's settings.
int KWMasterModelFile::writeDerivedSpecificParams() { return KW_OK; }

// Needs graph_, which writeModelFile checks first. Results are joined with |, so one failed part
// marks the whole save as failed while the later parts are still written.
int KWMasterModelFile::writeGraphParams() {
    int result = writeKeyInt(KW_STYLE_KEY, graph_->layoutStyle());
    result |= graph_->pHGraph()->pHTailor()->writeSettings(*this, KW_HIERARCHICAL_PREFIX);
    result |= graph_->pCGraph()->pCTailor()->writeSettings(*this, KW_CIRCULAR_PREFIX);
    result |= graph_->pSGraph()->pSTailor()->writeSettings(*this, KW_SYMMETRIC_PREFIX);
    for (KWObject* object : *graph_->pCGraph()->pSubnetMaskDList()) {
        auto entry = static_cast<const KWIPAddress*>(object);
        result |= writeKeyValue(KW_SUBNET_KEY, (entry->ipAddressText() + " " + entry->subnetMaskText()).c_str());
    }
    return result;
}

// Returns 1 for a known key even if its value is refused: a style that does not parse or is out of
// range leaves the old one in place. Other keys go to the three readSetting calls, which stop at
// the first that accepts. readModelFile ignores the result, so an unknown setting is skipped.
int KWMasterModelFile::processDigraphCurrentLine(const char* line) {
    if (!graph_ || !line) return 0;
    const char* key = pDoubleSlashText()->pString();
    if (std::strcmp(key, KW_STYLE_KEY) == 0) {
        long style = 0;
        if (kwParseLong(line, style) && style >= KW_STYLE_HIERARCHICAL && style <= KW_STYLE_SYMMETRIC)
            graph_->layoutStyle(static_cast<int>(style));
        return 1;
    }
    if (std::strcmp(key, KW_SUBNET_KEY) == 0) {
        graph_->pCGraph()->addSubnetEntry(parseSubnetEntry(line));
        return 1;
    }
    return graph_->pHGraph()->pHTailor()->readSetting(key, KW_HIERARCHICAL_PREFIX, line) ||
           graph_->pCGraph()->pCTailor()->readSetting(key, KW_CIRCULAR_PREFIX, line) ||
           graph_->pSGraph()->pSTailor()->readSetting(key, KW_SYMMETRIC_PREFIX, line);
}

int KWMasterModelFile::writeModelFile(const char* path) {
    if (!path || !*path || !graph_) return KW_BAD_ARGUMENT;
    // A fresh file beside the target, then one rename: never a half-written settings file,
    // and a name planted in a shared directory is never opened.
    std::string temporary = std::string(path) + ".XXXXXX";
    // mkstemp fills in the X characters in place, so from here on temporary holds the real name
    // that rename and unlink need.
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return KW_FAILED;
    UniqueFile stream(fdopen(descriptor, "w"));
    // Until fdopen succeeds no stream owns the descriptor, so it has to be closed by hand.
    if (!stream) {
        close(descriptor);
        unlink(temporary.c_str());
        return KW_FAILED;
    }
    pStream(stream.get());
    int result = writeGraphParams();
    result |= writeDerivedSpecificParams();
    pStream(nullptr);
    // Closing can report a write error that buffering had hidden, so its result counts too.
    // release() keeps UniqueFile from closing the stream a second time.
    bool written = result == KW_OK && std::fflush(stream.get()) == 0 && std::fclose(stream.release()) == 0;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        unlink(temporary.c_str());
        return KW_FAILED;
    }
    return KW_OK;
}

int KWMasterModelFile::readModelFile(const char* path) {
    if (!path || !*path || !graph_) return KW_BAD_ARGUMENT;
    UniqueFile stream(std::fopen(path, "r"));
    if (!stream) return KW_NOTHING_DONE;
    pStream(stream.get());
    LineBuffer buffer;
    ssize_t length;
    while ((length = getline(&buffer.data, &buffer.capacity, stream.get())) >= 0) {
        // getline may move the buffer when it grows, so the pointer is taken afresh for each line.
        // The loop below strips either kind of line ending: "7\r\n" goes from length 3 to 1.
        char* raw = buffer.data;
        while (length > 0 && (raw[length - 1] == '\n' || raw[length - 1] == '\r')) raw[--length] = '\0';
        if (std::strncmp(raw, "//", 2) == 0) {
            // The key stays in force until the next // line, so several value lines may follow it.
            pDoubleSlashText()->pString(raw);
        } else {
            processDigraphCurrentLine(raw);
        }
    }
    pStream(nullptr);
    return KW_OK;
}
