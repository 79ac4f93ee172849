// The settings model file reader over arbitrary bytes: it must never crash or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kw/kw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char path[] = "/tmp/kw_model_fuzz_XXXXXX";
    int descriptor = mkstemp(path);
    if (descriptor < 0) return 0;
    bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
    close(descriptor);
    if (written) {
        KWDigraph graph;
        graph.readModelFile(path);
        graph.layout();
    }
    unlink(path);
    return 0;
}
