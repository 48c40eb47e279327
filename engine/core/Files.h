#pragma once

// Asset lookup by file name. The game names its images, sounds, particle files and font by
// bare file name ("bg.mp3"); the engine finds them under an ordered list of folders (the
// generated asset pack in the build folder, overridable by tests and the command line).

#include <string>
#include <vector>

namespace engine {

void setAssetSearchPath(std::vector<std::string> folders);

// Full path of the first folder that holds `name`, or an empty string when none does.
// A name with a path separator or ".." component is looked up as given under each folder,
// never outside it.
std::string resolveAssetPath(const std::string& name);

// The names of the files directly in the search folders whose names end with `extension`
// (".mp3"), each once, in name order.
std::vector<std::string> assetNamesEndingWith(const std::string& extension);

// Reads a whole asset into memory; false when it cannot be found or read.
bool readAsset(const std::string& name, std::string& contents);

} // namespace engine
