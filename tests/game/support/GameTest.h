#pragma once

// The headless harness for scene tests: the game as it runs after launch (design resolution
// 1024 x 768, wide layout), with the real asset pack for image sizes (so hit areas are the
// real ones), the recording audio engine on the game clock, a fresh in-memory store, and no
// host (every host call answers its neutral value: offline, no banner, no ad). Tests drive
// time by hand and touch the screen at design points, like a child.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Files.h"
#include "engine/director/Director.h"
#include "engine/media/Label.h"
#include "engine/media/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameState.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace game_testing {

// The twelve praise voices a finished step may say, in the order the game draws them from.
inline const char* const kPraiseVoices[12] = {"amazing.mp3",
                                              "awesome.mp3",
                                              "beautiful.mp3",
                                              "excellent.mp3",
                                              "fantastic.mp3",
                                              "great.mp3",
                                              "panel_come.mp3",
                                              "perfect.mp3",
                                              "welldone.mp3",
                                              "wonderful.mp3",
                                              "you_are_very_telented.mp3",
                                              "you_have_got_skills.mp3"};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        restartDirector();
        resetGameState();
        isIphone5 = true;
        i5Width = 130;
        engine::setAssetSearchPath({GAME_ASSET_DIR});
        textures = std::make_shared<engine::TextureCache>();
        engine::setImageSizeProvider(textures);
        auto recording = std::make_unique<engine::RecordingAudioEngine>(
            [] { return engine::Director::instance().gameTime(); });
        sounds = recording.get();
        engine::setAudioEngine(std::move(recording));
        engine::closeSharedStore();
    }

    void TearDown() override {
        engine::Director::instance().reset();
        engine::setAudioEngine(nullptr);
        engine::setImageSizeProvider(nullptr);
        engine::closeFonts();
        engine::closeSharedStore();
        resetGameState();
    }

    engine::Director& director() { return engine::Director::instance(); }
    // No scene and a fresh clock, at the design resolution: for a table test's next row.
    void restartDirector() {
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setFrameSize({1024, 768});
        director.setDesignResolution({1024, 768});
    }
    engine::KeyValueStore& store() { return engine::sharedStore(); }

    // Runs a scene as the first one and lets its first frame pass.
    void run(const engine::Ref<engine::Scene>& scene) {
        director().runWithScene(scene);
        frames(1);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director().tick(1.0 / 60.0);
    }
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // The screen layer of the running scene (its first child), as a T, or null.
    template <typename T> T* screen() const {
        engine::Scene* scene = engine::Director::instance().runningScene();
        if (!scene || scene->children().empty())
            return nullptr;
        return dynamic_cast<T*>(scene->children().front().get());
    }

    // A finger at design points.
    void touchDown(engine::Vec2 at, int id = 0) {
        m_last = at;
        director().handleTouch(engine::TouchPhase::Began, engine::Touch(id, at));
    }
    void touchMove(engine::Vec2 to, int id = 0) {
        director().handleTouch(engine::TouchPhase::Moved, engine::Touch(id, to, m_last, m_last));
        m_last = to;
    }
    void touchUp(engine::Vec2 at, int id = 0) {
        director().handleTouch(engine::TouchPhase::Ended, engine::Touch(id, at, m_last, m_last));
    }
    void tap(engine::Vec2 at, int id = 0) {
        touchDown(at, id);
        frames(1);
        touchUp(at, id);
    }
    // A drag in `steps` moves, one frame apart.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 20, int id = 0) {
        touchDown(from, id);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touchMove(from + (to - from) * t, id);
        }
        frames(1);
        touchUp(to, id);
    }
    void backKey() {
        director().handleKey(engine::KeyCode::Back, true);
        director().handleKey(engine::KeyCode::Back, false);
    }

    // Where a node is drawn, in scene space (where a finger must go to touch it).
    static engine::Vec2 onScreen(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    std::shared_ptr<engine::TextureCache> textures;
    engine::RecordingAudioEngine* sounds = nullptr;

private:
    engine::Vec2 m_last;
};

} // namespace game_testing
