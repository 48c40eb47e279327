#include "game/core/Progress.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using engine::StoredValue;

const char* const kLogTag = "progress";

std::string counterKey(int category) {
    return "BuildGameView" + std::to_string(category);
}

// The last sound value of each category's counter that this run read or wrote: what the
// screens show while the store cannot be read.
int g_lastKnown[4] = {};

void remember(int category, int value) {
    if (category >= 1 && category <= 3 && value > g_lastKnown[category])
        g_lastKnown[category] = value;
}

std::string describe(const StoredValue& stored) {
    switch (stored.kind) {
    case StoredValue::Kind::Absent:
        return "missing";
    case StoredValue::Kind::Integer:
        return std::to_string(stored.integer);
    case StoredValue::Kind::Malformed:
        if (stored.number) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", *stored.number);
            return text;
        }
        return "not a number";
    case StoredValue::Kind::Unreadable:
        break;
    }
    return "unreadable";
}

// The nearest sound value of a stored counter: views 1 to the value are open, so it is at
// least 1, and at most one past the last view ("all done"). A fraction keeps the views it
// fully holds; text, NULL and blobs hold none.
int soundCounter(int category, const StoredValue& stored) {
    const long long allDone = viewCount(category) + 1;
    long long value = 1;
    if (stored.kind == StoredValue::Kind::Integer)
        value = stored.integer;
    else if (stored.number && std::isfinite(*stored.number))
        value = static_cast<long long>(std::clamp(std::floor(*stored.number), -1.0, 1e9));
    return static_cast<int>(std::clamp(value, 1LL, allDone));
}

// The category's counter, repaired and written back when the store holds anything but a sound
// value; nothing when the store cannot be read (then nothing is written either).
std::optional<int> readCounter(int category) {
    engine::KeyValueStore& store = engine::sharedStore();
    const std::string key = counterKey(category);
    const StoredValue stored = store.read(key);
    if (stored.kind == StoredValue::Kind::Unreadable)
        return std::nullopt;
    const int sound = soundCounter(category, stored);
    // A bad value is logged once, not at every read while its repair cannot be saved.
    static std::string lastLogged[4];
    if (stored.kind == StoredValue::Kind::Integer && stored.integer == sound) {
        lastLogged[category].clear();
    } else {
        const std::string bad = describe(stored);
        // Before the first launch's defaults a missing counter is no damage: it is new.
        const bool isNew = stored.kind == StoredValue::Kind::Absent && !store.getBool("isFirst");
        if (!isNew && lastLogged[category] != bad) {
            lastLogged[category] = bad;
            engine::log(engine::LogPriority::Warning, kLogTag, "\"%s\" held %s; repaired to %d",
                        key.c_str(), bad.c_str(), sound);
        }
        // Only a value past the last view is lowered; every other repair raises.
        if (stored.kind == StoredValue::Kind::Integer && stored.integer > sound)
            store.setInt(key, sound);
        else
            store.raiseInt(key, sound);
        store.flush();
    }
    remember(category, sound);
    return sound;
}

} // namespace

int viewCount(int category) {
    switch (category) {
    case 1:
        return 16;
    case 2:
        return 8;
    case 3:
        return 12;
    default:
        return 0;
    }
}

// Every launch checks the counters, not only the first: a counter that a damaged or edited
// store holds as nonsense would otherwise lock its category for good. Nothing is written while
// the store cannot be read, or the defaults would overwrite progress they did not see. The
// counters are written before "isFirst": a launch killed in between finds "isFirst" still
// false and writes the defaults again.
void applyFirstRunDefaults() {
    engine::KeyValueStore& store = engine::sharedStore();
    const StoredValue isFirst = store.read("isFirst");
    bool readable = isFirst.kind != StoredValue::Kind::Unreadable;
    for (int category = 1; category <= 3 && readable; ++category)
        readable = readCounter(category).has_value();
    if (!readable) {
        engine::log(engine::LogPriority::Error, kLogTag,
                    "the progress cannot be read now; nothing is written until it can");
        return;
    }
    if (isFirst.kind != StoredValue::Kind::Integer || isFirst.integer == 0) {
        store.setBool("isFirst", true);
        store.flush();
    }
}

int highestPlayableView(int category) {
    if (category < 1 || category > 3)
        return 0;
    return readCounter(category).value_or(std::max(g_lastKnown[category], 1));
}

int& categoryView(int category) {
    return category == 1 ? HSV_WhichView : category == 2 ? PlayGroundVar : BridgeSubView;
}

// The store raises the counter in one transaction with its read, so a view completed while
// the store is locked or written by another game never lowers what is stored.
void UnlockLevel(int category, int view) {
    engine::KeyValueStore& store = engine::sharedStore();
    store.raiseInt(counterKey(category), view + 1);
    store.flush();
    remember(category, view + 1);
}

void RedirectToScreen() {
    const int category = WhichSubCatagory;
    const int views = viewCount(category);
    engine::Ref<engine::Scene> scene;
    if (views > 0) {
        const int finished = std::clamp(categoryView(category), 1, views);
        if (categoryView(category) < views) {
            ++categoryView(category);
            scene = createScreen(activityScreen(category));
        }
        // Back on its views (after the last one, or before a next view this build lacks) the
        // child sees the card of the view just finished, whichever page the category was
        // started from: Next carried the child along without sliding the pages.
        if (!scene)
            showSubLevelPageOf(category, finished);
    }
    if (!scene)
        scene = createScreen(GameScreen::SubLevel);
    if (scene)
        engine::Director::instance().clearStackAndReplace(scene, engine::Transition::fade(1.0));
}
