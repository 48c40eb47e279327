#pragma once

// Helpers for the store tests: a temporary folder on the real disk (so fsync and file modes
// behave as in the game), whole-file reads and writes, and a capture of the store's log lines.

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::testing {

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "store-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects the text of every log line tagged "store" while it lives.
class StoreLogCapture {
public:
    StoreLogCapture() {
        setLogSink([this](LogPriority, const std::string& tag, const std::string& text) {
            if (tag == "store")
                lines.push_back(text);
        });
    }
    ~StoreLogCapture() { setLogSink(nullptr); }
    StoreLogCapture(const StoreLogCapture&) = delete;
    StoreLogCapture& operator=(const StoreLogCapture&) = delete;

    std::vector<std::string> lines;
};

} // namespace engine::testing
