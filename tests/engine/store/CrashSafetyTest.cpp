// A writer process is killed with SIGKILL at random moments while it writes known values;
// after every kill the store must open and hold, for every key, the last value whose write
// was acknowledged, or, for the one write in flight, the value it was writing.

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::TemporaryFolder;

constexpr int kTotalWrites = 1000;
constexpr int kKeys = 10;

// Step s writes the value s under key s % kKeys.
std::string keyOfStep(int step) {
    return "counter" + std::to_string(step % kKeys);
}

// The writer: opens the store and writes steps first..kTotalWrites, reporting each one on the
// pipe once its set call has returned.
[[noreturn]] void runWriter(const std::string& path, int first, int acknowledgements) {
    {
        KeyValueStore store(path);
        for (int step = first; step <= kTotalWrites; ++step) {
            store.setInt(keyOfStep(step), step);
            if (write(acknowledgements, &step, sizeof step) != sizeof step)
                break;
        }
    }
    _exit(0);
}

off_t fileSize(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

TEST(KeyValueStore, KeepsOldOrNewValuesWhenItsWriterIsKilledAtRandomMoments) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A synchronous write takes about a millisecond here: the pause after the last awaited
    // acknowledgement lands the kill anywhere in the next write or two.
    std::uniform_int_distribution<int> acknowledgementsBeforeKill(0, 40);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 2000);

    std::array<int, kKeys> acknowledged;
    acknowledged.fill(-1); // what getInt(key, -1) reads before the key's first write
    int next = 1;          // the first step the store does not hold yet
    int kills = 0;
    int killsInsideACommit = 0;
    const auto started = std::chrono::steady_clock::now();

    while (next <= kTotalWrites) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(channel[0]);
            runWriter(path, next, channel[1]);
        }
        close(channel[1]);

        int last = next - 1; // the last acknowledged step
        auto receive = [&] {
            int step = 0;
            if (read(channel[0], &step, sizeof step) != sizeof step)
                return false;
            EXPECT_EQ(step, last + 1) << "the writer reports its steps in order";
            acknowledged[step % kKeys] = last = step;
            return true;
        };
        for (int awaited = acknowledgementsBeforeKill(random); awaited > 0; --awaited)
            if (!receive())
                break;
        usleep(pauseMicroseconds(random));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        if (WIFSIGNALED(status)) {
            ++kills;
            // A journal with content is a transaction caught between its start and its commit.
            killsInsideACommit += fileSize(path + "-journal") > 0;
        }
        // Acknowledgements sent before the kill are still in the pipe.
        while (receive())
            ;
        close(channel[0]);

        KeyValueStore store(path);
        const int inFlight = last + 1;
        for (int key = 0; key < kKeys; ++key) {
            int value = store.getInt("counter" + std::to_string(key), -1);
            if (inFlight <= kTotalWrites && key == inFlight % kKeys && value == inFlight)
                continue; // committed just before the kill, not yet acknowledged
            ASSERT_EQ(value, acknowledged[key])
                << "key counter" << key << " after " << last << " acknowledged writes";
        }
        // Resume from what the store holds.
        const bool inFlightCommitted =
            inFlight <= kTotalWrites && store.getInt(keyOfStep(inFlight), -1) == inFlight;
        if (inFlightCommitted)
            acknowledged[inFlight % kKeys] = inFlight;
        next = inFlightCommitted ? inFlight + 1 : inFlight;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d writes, %d kills (%d inside a commit), %.2f s\n", kTotalWrites, kills,
                killsInsideACommit, seconds);
    for (const std::string& name : folder.fileNames())
        EXPECT_FALSE(name.starts_with("progress.sqlite.damaged")) << name;
    // Without kills that interrupt a commit the test would prove nothing.
    EXPECT_GT(killsInsideACommit, 0);
}

} // namespace
} // namespace engine
