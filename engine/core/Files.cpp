#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string>& folders() {
    static std::vector<std::string> list;
    return list;
}

// Asset names come from game code and particle files; a name that climbs out of the pack
// ("../x") or is absolute must not reach files elsewhere on the machine.
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return false;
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
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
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
    contents = buffer.str();
    return true;
}

} // namespace engine
