#include "game/autoplay/MonkeyBot.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "game/autoplay/ScreenReading.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SubLevel_Screen.h"

#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

using engine::Director;
using engine::Vec2;

// The progress is first read at the first event, once the game has opened its store.
MonkeyBot::MonkeyBot(long events, uint32_t seed) : m_events(events), m_seed(seed), m_random(seed) {}

Vec2 MonkeyBot::anywhere() {
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
    return {x(m_random), y(m_random)};
}

void MonkeyBot::restarted() {
    m_restartPending = false;
    m_inBackground = false;
    // A new game starts its clock again.
    m_rescueStart = Director::instance().gameTime();
    m_onFirstScreen = false;
}

namespace {

// Runs one statement on the closed store file, as another program would.
bool runOnStore(const std::string& storePath, const std::string& sql) {
    sqlite3* database = nullptr;
    bool done = sqlite3_open_v2(storePath.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) ==
                    SQLITE_OK &&
                sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return done;
}

// A bad counter value and the sound value the game must repair it to.
struct BadCounter {
    const char* sql; // nullptr: the row is deleted
    int repairedTo;  // 0: one past the category's last view
};
constexpr BadCounter kBadCounters[] = {
    {"'lots'", 1}, {"2.5", 2}, {"NULL", 1},          {"x'00ff'", 1},
    {"0", 1},      {"-5", 1},  {"1099511627776", 0}, {nullptr, 1},
};

// The store's pages (4,096 bytes each): the schema, the table of keys and values, the index of
// the keys. A cut inside the third page leaves every row readable.
constexpr std::uintmax_t kPageSize = 4096;

} // namespace

void MonkeyBot::damageStoreBetweenRuns(const std::string& storePath) {
    if (m_finished)
        return;
    std::uniform_int_distribution<int> percent(0, 99);
    const int roll = percent(m_random);
    if (roll >= 25)
        return;
    if (roll < 15) {
        std::uniform_int_distribution<int> category(1, 3);
        std::uniform_int_distribution<size_t> which(0, std::size(kBadCounters) - 1);
        const int damaged = category(m_random);
        const BadCounter& bad = kBadCounters[which(m_random)];
        const std::string key = "'BuildGameView" + std::to_string(damaged) + "'";
        const std::string sql =
            bad.sql ? "UPDATE entries SET value = " + std::string(bad.sql) + " WHERE key = " + key
                    : "DELETE FROM entries WHERE key = " + key;
        if (!runOnStore(storePath, sql))
            return;
        m_progress[damaged] = bad.repairedTo ? bad.repairedTo : viewCount(damaged) + 1;
    } else {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(storePath, error);
        if (error || size <= 2 * kPageSize + 1)
            return;
        std::uniform_int_distribution<std::uintmax_t> cut(2 * kPageSize + 1,
                                                          std::min(size, 3 * kPageSize) - 1);
        std::filesystem::resize_file(storePath, cut(m_random), error);
        if (error)
            return;
    }
    ++m_storeDamages;
}

void MonkeyBot::poll(engine::InputSink& sink) {
    if (m_finished || m_restartPending || m_failures > 0)
        return;
    if (m_hands.isBusy()) {
        m_hands.deliverStep(sink);
        return;
    }
    if (m_inBackground) {
        if (--m_backgroundSteps <= 0) {
            m_inBackground = false;
            if (engine::Application* application = engine::Application::instance())
                application->applicationWillEnterForeground();
        }
        return;
    }
    if (m_mode == Mode::Rescue) {
        rescueStep();
        m_hands.deliverStep(sink);
        return;
    }
    checkProgress();
    if (m_failures > 0)
        return;
    if (m_done >= m_events || m_done >= m_nextRescueAt) {
        m_mode = Mode::Rescue;
        m_rescueStart = Director::instance().gameTime();
        return;
    }
    nextEvent(sink);
    m_hands.deliverStep(sink);
}

void MonkeyBot::nextEvent(engine::InputSink& sink) {
    m_screens.insert(runningScreenName());
    ++m_done;
    std::uniform_int_distribution<int> percent(0, 999);
    const int roll = percent(m_random);
    if (roll < 450) {
        m_hands.tap(anywhere());
    } else if (roll < 700) {
        const Vec2 from = anywhere();
        std::uniform_int_distribution<int> steps(2, 40);
        m_hands.drag(dragPath(from, anywhere(), steps(m_random)));
    } else if (roll < 800) {
        std::uniform_int_distribution<int> fingers(2, 4);
        std::vector<std::vector<Vec2>> paths;
        for (int f = fingers(m_random); f > 0; --f) {
            const Vec2 from = anywhere();
            paths.push_back(dragPath(from, anywhere(), 15));
        }
        m_hands.multiDrag(paths);
    } else if (roll < 900) {
        m_hands.backKey();
    } else if (roll < 940) {
        m_hands.letGo(sink);
        if (engine::Application* application = engine::Application::instance())
            application->applicationDidEnterBackground();
        m_inBackground = true;
        std::uniform_int_distribution<int> away(1, 120);
        m_backgroundSteps = away(m_random);
        return;
    } else if (roll < 995) {
        // Deeper screens: a mini-game with a random vehicle over a plain scene, as a building
        // view pushes it.
        static constexpr GameScreen kMiniGames[3] = {GameScreen::Jigsaw, GameScreen::TruckWash,
                                                     GameScreen::FuelStation};
        std::uniform_int_distribution<int> game(0, 2), vehicle(1, 16), category(1, 3);
        m_hands.letGo(sink);
        WhichTruck = vehicle(m_random);
        WhichSubCatagory = category(m_random);
        if (engine::Ref<engine::Scene> miniGame = createScreen(kMiniGames[game(m_random)]))
            Director::instance().pushScene(miniGame);
    } else {
        m_hands.letGo(sink);
        m_restartPending = true;
        Director::instance().end();
        return;
    }
    std::uniform_int_distribution<int> pause(0, 60);
    m_hands.wait(pause(m_random));
}

// One look at the screen on the way to the sub-level screen: the popup's yes, the menus'
// buttons, the back key everywhere else; waiting while a scene changes.
void MonkeyBot::rescueStep() {
    m_screens.insert(runningScreenName());
    Director& director = Director::instance();
    if (findInRunningScene<SubLevel_Screen>() && !director.isInTransition() &&
        director.sceneStackSize() == 1) {
        m_mode = Mode::Random;
        m_nextRescueAt = m_done + kRescueEvery;
        if (m_done >= m_events)
            finish();
        return;
    }
    const double now = director.gameTime();
    if (runningScreenName() == "first screen") {
        if (!m_onFirstScreen) {
            m_onFirstScreen = true;
            m_firstScreenSince = now;
        }
        if (now - m_firstScreenSince > kFirstScreenLimit)
            fail("stuck on the first screen: it did not end in " +
                 std::to_string(static_cast<int>(kFirstScreenLimit)) + " s");
        else
            m_hands.wait(30);
        return;
    }
    if (m_onFirstScreen) {
        m_onFirstScreen = false;
        m_rescueStart = now;
    }
    if (now - m_rescueStart > kRescueLimit) {
        fail("stuck on the " + runningScreenName() + ": no way back to the views in " +
             std::to_string(static_cast<int>(kRescueLimit)) + " s");
        return;
    }
    if (director.isInTransition()) {
        m_hands.wait(6);
        return;
    }
    if (ExitPopup* popup = findInRunningScene<ExitPopup>(); popup && popup->isOpen()) {
        m_hands.tap(screenPointOf(popup->yesButton()));
    } else if (MainScreen* main = findInRunningScene<MainScreen>()) {
        m_hands.tap(screenPointOf(main->playButton()));
    } else if (Level_Screen* level = findInRunningScene<Level_Screen>()) {
        for (int category = 1; category <= 3; ++category) {
            const Vec2 at = screenPointOf(level->category(category));
            if (at.x > 0 && at.x < 1024) {
                m_hands.tap(at);
                break;
            }
        }
    } else {
        m_hands.backKey();
    }
    m_hands.wait(30);
}

void MonkeyBot::checkProgress() {
    for (int category = 1; category <= 3; ++category) {
        const int now = highestPlayableView(category);
        if (now < m_progress[category]) {
            fail("the progress of category " + std::to_string(category) + " went down from " +
                 std::to_string(m_progress[category]) + " to " + std::to_string(now));
            return;
        }
        m_progress[category] = now;
    }
}

void MonkeyBot::fail(const std::string& what) {
    ++m_failures;
    std::printf("monkey: failure at event %ld (seed %u): %s\n", m_done, m_seed, what.c_str());
    finish();
}

void MonkeyBot::finish() {
    m_finished = true;
    std::printf("monkey: the store was damaged %d times between runs\n", m_storeDamages);
    std::printf("monkey: %ld events, %zu screens visited, %d failures\n", m_done, m_screens.size(),
                m_failures);
    std::fflush(stdout);
    Director::instance().end();
}
