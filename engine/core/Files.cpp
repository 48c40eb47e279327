/*
 * Maps asset names to files by searching an ordered list of folders, which setAssetSearchPath must
 * fill before any lookup can succeed. Reading goes through the same resolution, so the first
 * folder holding a name wins there too.
 */
#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string>& folders() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::vector<std::string> list;
    return list;
}

// Asset names come from game code and particle files; a name that climbs out of the pack
// ("../x") or is absolute must not reach files elsewhere on the machine.
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return false;
    // Compares whole path components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..")
            return false;
    return true;
}

} // namespace

void setAssetSearchPath(std::vector<std::string> list) {
    folders() = std::move(list);
}

std::string resolveAssetPath(const std::string& name) {
    if (!isSafeName(name))
        return {};
    std::error_code error;
    for (const std::string& folder : folders()) {
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // The error_code overload makes a missing folder count as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

std::vector<std::string> assetNamesEndingWith(const std::string& extension) {
    // The set merges a name found in several folders and returns the names sorted.
    std::set<std::string> names;
    for (const std::string& folder : folders()) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string name = entry.path().filename().string();
            // Only direct children are listed, and a file named just ".wav" is skipped for ".wav".
            if (name.size() > extension.size() && name.ends_with(extension) &&
                entry.is_regular_file(error))
                names.insert(std::move(name));
        }
    }
    return {names.begin(), names.end()};
}

bool readAsset(const std::string& name, std::string& contents) {
    std::string path = resolveAssetPath(name);
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Assigned only on success; an empty file gives an empty string and still returns true.
    contents = buffer.str();
    return true;
}

} // namespace engine
