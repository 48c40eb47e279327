#include "game/core/Progress.h"

#include "engine/director/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"

#include <string>

namespace {

std::string counterKey(int category) {
    return "BuildGameView" + std::to_string(category);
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

// The counters are written before "isFirst": a launch killed in between finds "isFirst"
// still false and writes the defaults again, instead of leaving every view locked for good.
void applyFirstRunDefaults() {
    engine::KeyValueStore& store = engine::sharedStore();
    if (store.getBool("isFirst"))
        return;
    for (int category = 1; category <= 3; ++category) {
        if (store.getInt(counterKey(category)) < 1) {
            store.setInt(counterKey(category), 1);
            store.flush();
        }
    }
    store.setBool("isFirst", true);
    store.flush();
}

int highestPlayableView(int category) {
    return engine::sharedStore().getInt(counterKey(category));
}

int& categoryView(int category) {
    return category == 1 ? HSV_WhichView : category == 2 ? PlayGroundVar : BridgeSubView;
}

void UnlockLevel(int category, int view) {
    engine::KeyValueStore& store = engine::sharedStore();
    const std::string key = counterKey(category);
    if (store.getInt(key) > view)
        return;
    store.setInt(key, view + 1);
    store.flush();
}

void RedirectToScreen() {
    const int category = WhichSubCatagory;
    GameScreen next = GameScreen::SubLevel;
    if (viewCount(category) > 0 && categoryView(category) < viewCount(category)) {
        ++categoryView(category);
        next = activityScreen(category);
    }
    engine::Ref<engine::Scene> scene = createScreen(next);
    // A category whose activity is not in this build goes back to its views.
    if (!scene)
        scene = createScreen(GameScreen::SubLevel);
    if (scene)
        engine::Director::instance().clearStackAndReplace(scene, engine::Transition::fade(1.0));
}
