// A scratch directory removed with everything in it, and whole-file reads.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

class KWTempDir {
public:
    KWTempDir() {
        char pattern[] = "/tmp/kw_test_XXXXXX";
        // mkdtemp fills in the X's of pattern in place and returns that same array, or null on
        // failure, so the name is copied into path_ before the array goes out of scope.
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~KWTempDir() {
        // An empty path_ means no directory was made, so no command is run.
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    KWTempDir(const KWTempDir&) = delete;
    KWTempDir& operator=(const KWTempDir&) = delete;
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string kwContents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
