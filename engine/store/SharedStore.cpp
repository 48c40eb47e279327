#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <SDL.h>
#include <filesystem>

namespace engine {
namespace {

const char* const kStoreFileName = "progress.sqlite";

std::unique_ptr<KeyValueStore>& currentStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

} // namespace

std::string defaultDataFolder(const std::string& organisation, const std::string& application) {
    // SDL_GetPrefPath needs no SDL_Init; it creates the folder (~/.local/share/... on Linux).
    char* folder = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!folder)
        return {};
    std::string result = folder;
    SDL_free(folder);
    return result;
}

std::string storePathInFolder(const std::string& folder) {
    return (std::filesystem::path(folder) / kStoreFileName).string();
}

KeyValueStore& sharedStore() {
    std::unique_ptr<KeyValueStore>& store = currentStore();
    if (!store)
        store = std::make_unique<KeyValueStore>();
    return *store;
}

void openSharedStore(const std::string& folder) {
    // The old store closes first: it may be the very file about to be opened again.
    closeSharedStore();
    if (folder.empty()) {
        log(LogPriority::Warning, "store", "no data folder; progress of this run is not saved");
        return;
    }
    // A folder that cannot be made shows up as a store that cannot open, which logs why.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = storePathInFolder(folder);
    log(LogPriority::Info, "store", "keeping progress in %s", path.c_str());
    currentStore() = std::make_unique<KeyValueStore>(path);
}

void closeSharedStore() {
    currentStore().reset();
}

} // namespace engine
