#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <SDL.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

const char* const kStoreFileName = "progress.sqlite";
const char* const kLockFileName = "progress.lock";

std::unique_ptr<KeyValueStore>& currentStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// The descriptor of the lock file the shared store holds, or -1.
int& heldLock() {
    static int descriptor = -1;
    return descriptor;
}

// Takes the folder's lock for this process. A lock of flock() belongs to the open file, so
// the kernel lets it go when the process ends however it ends: a game killed outright never
// leaves the folder locked. False only when another process holds it; a lock file that cannot
// be made (a read-only folder) locks nothing and stops nobody.
bool lockFolder(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / kLockFileName).string();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return true;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(descriptor);
        return !heldElsewhere;
    }
    heldLock() = descriptor;
    return true;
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
    KeyValueStore::Settings settings;
    if (!lockFolder(folder)) {
        log(LogPriority::Error, "store",
            "another game is running with its progress in %s: this one plays on but saves "
            "nothing",
            folder.c_str());
        settings.readOnly = true;
    } else {
        log(LogPriority::Info, "store", "keeping progress in %s", path.c_str());
    }
    currentStore() = std::make_unique<KeyValueStore>(path, settings);
}

void closeSharedStore() {
    currentStore().reset();
    if (heldLock() >= 0) {
        ::close(heldLock());
        heldLock() = -1;
    }
}

} // namespace engine
