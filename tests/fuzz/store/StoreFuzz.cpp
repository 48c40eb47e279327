// Any bytes as the store file must give a store that opens, reads and writes without crashing,
// hanging or leaking: a damaged or foreign file is set aside and a fresh store takes its place.
// Whatever the file was, a value written reads back at once, and the file left behind opens
// again. The files live in a folder on /dev/shm where there is one, so that the synchronous
// writes cost no disk flushes; the store's log lines are dropped.

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string& folder() {
    static std::string path;
    return path;
}

void removeFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder(), error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogPriority, const std::string&, const std::string&) {});
    std::filesystem::path parent = std::filesystem::is_directory("/dev/shm")
                                       ? std::filesystem::path("/dev/shm")
                                       : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    folder() = pattern;
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder() + "/progress.sqlite";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::KeyValueStore store(path);
        store.getBool("isFirst");
        store.getInt("BuildGameView1");
        store.setBool("isFirst", true);
        store.setInt("BuildGameView1", 17);
        store.setInt("BuildGameView2", -3);
        if (!store.getBool("isFirst") || store.getInt("BuildGameView1") != 17 ||
            store.getInt("BuildGameView2") != -3)
            __builtin_trap();
        store.flush();
    }
    {
        engine::KeyValueStore reopened(path);
        if (reopened.getInt("BuildGameView1") != 17)
            __builtin_trap();
        reopened.setInt("BuildGameView3", 13);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::remove(entry.path());
    return 0;
}
