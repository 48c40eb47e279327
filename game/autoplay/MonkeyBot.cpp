/*
 * Feeds the game a seeded stream of random input and ends the run at the first failed check.
 * poll() gives way in a fixed order: a gesture under way, a stay in the background, a rescue or
 * walk, then the checks and the next random event. After restartGame() it does nothing until the
 * caller has started the game again and called restarted(); damageStoreBetweenRuns() belongs
 * before that call. The random choices share m_random, so adding or dropping one draw shifts those
 * after it.
 */
#include "game/autoplay/MonkeyBot.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "game/autoplay/CategoryRun.h"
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

namespace {

constexpr PlanActivity kCategories[] = {PlanActivity::House, PlanActivity::Playground,
                                        PlanActivity::Bridge};
// Compared letter for letter with the names runningScreenName() returned, so a screen renamed
// there has to be renamed here or its mini-game counts as not reached.
constexpr const char* kMiniGameScreens[] = {"jigsaw", "truck wash", "fuel station"};

// The game's 36 views, the house's first.
const std::vector<PlanItem>& everyView() {
    // Built at the first call and kept for later ones. Views are numbered from 1 within their
    // category.
    static const std::vector<PlanItem> views = [] {
        std::vector<PlanItem> all;
        for (PlanActivity activity : kCategories)
            for (int view = 1; view <= viewCount(categoryNumber(activity)); ++view)
                all.push_back({activity, view});
        return all;
    }();
    return views;
}

bool isInBuild(const PlanItem& view) {
    return isViewInBuild(categoryNumber(view.activity), view.number);
}

// The view the running scene shows, once it is shown whole (no transition), or nothing.
std::optional<PlanItem> viewRunning() {
    if (Director::instance().isInTransition())
        return std::nullopt;
    // runningView() giving 0 fails the test and the next category is tried, so 0 is not taken for
    // a view number.
    for (PlanActivity activity : kCategories)
        if (const int view = runningView(categoryNumber(activity)))
            return PlanItem{activity, view};
    return std::nullopt;
}

} // namespace

// The progress is first read at the first event, once the game has opened its store.
MonkeyBot::MonkeyBot(long events, uint32_t seed)
    : m_events(events), m_seed(seed), m_random(seed),
      m_nextWalkAt(std::uniform_int_distribution<long>(1, kWalkEveryAtMost)(m_random)) {}

// A point on the 1024 by 768 screen, upper bounds excluded. The braces guarantee that x is drawn
// before y.
Vec2 MonkeyBot::anywhere() {
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
    return {x(m_random), y(m_random)};
}

// Has to follow the store damage, which still reads m_leftView. The mode is left alone, so a
// rescue or walk interrupted by the game ending itself goes on in the new game with a fresh time
// limit.
void MonkeyBot::restarted() {
    m_restartPending = false;
    m_inBackground = false;
    // A new game starts its clock again.
    m_goalSince = Director::instance().gameTime();
    m_onFirstScreen = false;
    // Handed over and then cleared, so one restart leads to one walk back; a game left outside a
    // view hands over nothing.
    m_returnTo = m_leftView;
    m_leftView.reset();
}

namespace {

// Runs one statement on the closed store file, as another program would.
bool runOnStore(const std::string& storePath, const std::string& sql) {
    // Opened without the create flag, so a missing file makes this fail instead of leaving an
    // empty store behind. The handle is closed after a failed open too, as SQLite requires. A
    // statement that matches no row still counts as done.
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
    // One draw from 0 to 99 decides: 0 to 14 spoil a counter, 15 to 24 cut the file short, 25 to
    // 99 leave the store alone.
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
        // Sets the value checkProgress() compares with, once the statement has succeeded. For the
        // 0 entry a category of 12 views would get 13. Without this, a counter repaired to 1 could
        // be reported as lost progress.
        m_progress[damaged] = bad.repairedTo ? bad.repairedTo : viewCount(damaged) + 1;
    } else {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(storePath, error);
        // The cut keeps two whole pages and at least one byte more, and removes at least one byte.
        // A file of 10,000 bytes ends up with 8,193 to 9,999, one of 16,384 with 8,193 to 12,287.
        // With 8,193 bytes or fewer the range would be empty, so the file is left as it is.
        // m_progress is not lowered here, because the rows stay readable.
        if (error || size <= 2 * kPageSize + 1)
            return;
        std::uniform_int_distribution<std::uintmax_t> cut(2 * kPageSize + 1,
                                                          std::min(size, 3 * kPageSize) - 1);
        std::filesystem::resize_file(storePath, cut(m_random), error);
        if (error)
            return;
    }
    // Reached only when the damage took hold; the failures above return first. m_leftView still
    // tells whether the last run ended in a view, as restarted() has not cleared it yet.
    ++m_storeDamages;
    if (m_leftView)
        ++m_storeDamagesAfterAView;
}

void MonkeyBot::poll(engine::InputSink& sink) {
    if (m_finished || m_restartPending || m_failures > 0)
        return;
    // One step a poll until the queued gesture and its wait are used up; no new decision is made
    // before that.
    if (m_hands.isBusy()) {
        m_hands.deliverStep(sink);
        return;
    }
    // No input is delivered while the game is away. The count drops by one a poll, so a stay of 1
    // ends at the first poll after leaving.
    if (m_inBackground) {
        if (--m_backgroundSteps <= 0) {
            m_inBackground = false;
            if (engine::Application* application = engine::Application::instance())
                application->applicationWillEnterForeground();
        }
        return;
    }
    if (m_mode != Mode::Random) {
        // The gesture chosen here gets its first step in the same poll.
        towardsGoal();
        m_hands.deliverStep(sink);
        return;
    }
    // Runs with the hands free, so the last event and its pause are over when the stored progress
    // is compared.
    checkProgress();
    // A run of fewer than kEveryViewWithin events does not get this far, so views it missed are
    // listed at the end but are no failure.
    if (m_done >= kEveryViewWithin && !m_everyViewChecked)
        checkEveryViewReached();
    if (m_failures > 0)
        return;
    if (m_returnTo) {
        // The child comes back to the view the game ended in.
        const PlanItem view = *m_returnTo;
        // `view` is a copy, so it outlives this reset. The walk back is not counted as an event.
        m_returnTo.reset();
        startWalk(view, sink);
        return;
    }
    // The end of the run goes through a rescue too: finish() is called from towardsGoal() once the
    // sub-level screen is reached, so the last events are also checked for leaving the game stuck.
    if (m_done >= m_events || m_done >= m_nextRescueAt) {
        m_mode = Mode::Rescue;
        m_goalSince = Director::instance().gameTime();
        return;
    }
    nextEvent(sink);
    m_hands.deliverStep(sink);
}

void MonkeyBot::nextEvent(engine::InputSink& sink) {
    // Noted before the event, which may leave the screen that is showing.
    noteWhatRuns();
    ++m_done;
    // Set by a walk that has arrived. The restart takes up this whole event, before a random
    // gesture could leave the view.
    if (m_quitInView) {
        m_quitInView = false;
        restartGame(sink);
        return;
    }
    // The next walk is set from the current count: at event 1,200 a gap of 300 gives 1,500. It
    // moves on even when the build has no view to walk to, and the event then becomes an ordinary
    // one.
    if (m_done >= m_nextWalkAt) {
        std::uniform_int_distribution<long> gap(1, kWalkEveryAtMost);
        m_nextWalkAt = m_done + gap(m_random);
        if (const std::optional<PlanItem> view = nextWalkTarget()) {
            startWalk(*view, sink);
            return;
        }
    }
    // Out of 1,000: 450 taps, 250 drags, 100 multi-finger drags, 100 back keys, 40 trips to the
    // background, 55 mini-games and 5 restarts. The limits are running totals, so changing one
    // share moves the next one too.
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
        // The hands let go before the game is sent away, so that no touch is carried into the
        // background. The stay itself replaces the pause at the end, hence the early return.
        m_hands.letGo(sink);
        if (engine::Application* application = engine::Application::instance())
            application->applicationDidEnterBackground();
        m_inBackground = true;
        std::uniform_int_distribution<int> away(1, 120);
        m_backgroundSteps = away(m_random);
        return;
    } else if (roll < 995) {
        // Deeper screens: a mini-game with a random vehicle over whatever shows, as a building
        // view pushes one over itself.
        static constexpr GameScreen kMiniGames[3] = {GameScreen::Jigsaw, GameScreen::TruckWash,
                                                     GameScreen::FuelStation};
        // The vehicle and category are globals and are set before createScreen(), so they are in
        // place when the screen is built. If no screen comes back nothing is pushed, but the event
        // still counts.
        std::uniform_int_distribution<int> game(0, 2), vehicle(1, 16), category(1, 3);
        m_hands.letGo(sink);
        WhichTruck = vehicle(m_random);
        WhichSubCatagory = category(m_random);
        if (engine::Ref<engine::Scene> miniGame = createScreen(kMiniGames[game(m_random)]))
            Director::instance().pushScene(miniGame);
    } else {
        restartGame(sink);
        return;
    }
    std::uniform_int_distribution<int> pause(0, 60);
    m_hands.wait(pause(m_random));
}

// The view has to be read before the director is ended. It is empty when the game stops outside a
// view or during a transition, and then there is no walk back.
void MonkeyBot::restartGame(engine::InputSink& sink) {
    m_hands.letGo(sink);
    m_leftView = viewRunning();
    m_restartPending = true;
    Director::instance().end();
}

// Views not seen yet come first, so that every view of the build has run after a walk to
// each; then any view, as a child picks one again.
std::optional<PlanItem> MonkeyBot::nextWalkTarget() {
    std::vector<PlanItem> built, unseen;
    for (const PlanItem& view : everyView()) {
        if (!isInBuild(view))
            continue;
        built.push_back(view);
        if (!wasReached(view))
            unseen.push_back(view);
    }
    const std::vector<PlanItem>& choice = unseen.empty() ? built : unseen;
    // Must come before the draw: with an empty list size() - 1 would wrap round to a huge index.
    if (choice.empty())
        return std::nullopt;
    std::uniform_int_distribution<size_t> pick(0, choice.size() - 1);
    return choice[pick(m_random)];
}

// Progress is raised only when the view is still locked: for view 7 with 3 the highest playable,
// UnlockLevel() is given 6, the view before it. An open view leaves the store untouched.
void MonkeyBot::startWalk(const PlanItem& view, engine::InputSink& sink) {
    const int category = categoryNumber(view.activity);
    // As a child who had played every view before it.
    if (highestPlayableView(category) < view.number)
        UnlockLevel(category, view.number - 1);
    m_hands.letGo(sink);
    m_walkTo = view;
    m_mode = Mode::Walk;
    m_goalSince = Director::instance().gameTime();
    m_onFirstScreen = false;
}

// A walk needs its exact view running, a rescue the sub-level screen alone on the stack. A
// transition counts as not there yet.
bool MonkeyBot::goalReached() const {
    Director& director = Director::instance();
    if (director.isInTransition())
        return false;
    if (m_mode == Mode::Walk)
        return runningView(categoryNumber(m_walkTo.activity)) == m_walkTo.number;
    return findInRunningScene<SubLevel_Screen>() && director.sceneStackSize() == 1;
}

// The popup's yes, the menus' buttons, the back key everywhere else; waiting while a scene
// changes.
void MonkeyBot::towardsGoal() {
    noteWhatRuns();
    Director& director = Director::instance();
    if (goalReached()) {
        // Remembered first, because the next line overwrites the mode.
        const bool rescued = m_mode == Mode::Rescue;
        m_mode = Mode::Random;
        if (rescued) {
            // Counted from the end of this rescue: one that ends at event 500 puts the next at
            // 1,000.
            m_nextRescueAt = m_done + kRescueEvery;
            if (m_done >= m_events)
                finish();
        } else {
            // Now and then the child ends the game in the view it walked into: the next run
            // starts on the store as the damage between runs left it, and walks back in.
            std::uniform_int_distribution<int> quit(1, kQuitInViewOneIn);
            m_quitInView = quit(m_random) == 1;
        }
        return;
    }
    const double now = director.gameTime();
    // The loading bar has its own clock and limit, started the first time it is seen here, and
    // this branch returns before the goal's limit is tested.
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
    // The bar has gone, so the goal's 60 s start now; a bar of 62.6 s would otherwise have used
    // them up.
    if (m_onFirstScreen) {
        m_onFirstScreen = false;
        m_goalSince = now;
    }
    // Tested before the transition check below, so a transition that does not end runs into the
    // limit instead of being waited on for ever.
    if (now - m_goalSince > kRescueLimit) {
        const std::string limit = std::to_string(static_cast<int>(kRescueLimit)) + " s";
        if (m_mode == Mode::Walk)
            fail("no way into " + itemName(m_walkTo) + " in " + limit + ", last on the " +
                 runningScreenName());
        else
            fail("stuck on the " + runningScreenName() + ": no way back to the views in " + limit);
        return;
    }
    if (director.isInTransition()) {
        m_hands.wait(6);
        return;
    }
    // The popup is answered before anything else, in both modes; the back key or a menu button is
    // tried only when it is not open.
    if (ExitPopup* popup = findInRunningScene<ExitPopup>(); popup && popup->isOpen()) {
        m_hands.tap(screenPointOf(popup->yesButton()));
    } else if (m_mode == Mode::Walk) {
        // The menus queue their own wait.
        if (!stepThroughMenus(m_hands, categoryNumber(m_walkTo.activity), m_walkTo.number).empty())
            return;
        // An empty result means the menus offered no step from here, so the walk backs out and
        // looks again after the wait.
        m_hands.backKey();
    } else {
        leaveTowardsSubLevel();
    }
    m_hands.wait(30);
}

// A rescue takes the first way to any category's views.
void MonkeyBot::leaveTowardsSubLevel() {
    if (MainScreen* main = findInRunningScene<MainScreen>()) {
        m_hands.tap(screenPointOf(main->playButton()));
    } else if (Level_Screen* level = findInRunningScene<Level_Screen>()) {
        // Taps the first category whose button lies between the left and right screen edges. If
        // none does, nothing is tapped and the caller's wait leads to another look.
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
}

// Both are sets, so seeing a screen or view again changes nothing. A screen's name is noted even
// during a transition, a view only after it.
void MonkeyBot::noteWhatRuns() {
    m_screens.insert(runningScreenName());
    if (const std::optional<PlanItem> view = viewRunning())
        m_viewsReached.insert({categoryNumber(view->activity), view->number});
}

int MonkeyBot::miniGamesReached() const {
    int reached = 0;
    for (const char* name : kMiniGameScreens)
        reached += m_screens.contains(name) ? 1 : 0;
    return reached;
}

// m_progress is a floor that rises with the game: after 5 and then 7, a reading of 6 fails.
// Categories count from 1, so element 0 stays unused. The first loss ends the check.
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

bool MonkeyBot::wasReached(const PlanItem& view) const {
    return m_viewsReached.contains({categoryNumber(view.activity), view.number});
}

// Goes through the views in the order of everyView(). With `builtOnly` false, views not in the
// build are listed too, with a note, which suits the closing report but not the check.
std::string MonkeyBot::viewsNotReached(bool builtOnly) const {
    std::string list;
    for (const PlanItem& view : everyView()) {
        const bool built = isInBuild(view);
        if (wasReached(view) || (builtOnly && !built))
            continue;
        list += (list.empty() ? "" : ", ") + itemName(view);
        if (!built)
            list += " (not in this build)";
    }
    return list;
}

void MonkeyBot::checkEveryViewReached() {
    // Set before the check, so it is made once a run.
    m_everyViewChecked = true;
    const std::string missing = viewsNotReached(true);
    if (!missing.empty())
        fail("in " + std::to_string(kEveryViewWithin) +
             " events these views never ran: " + missing);
}

// The count goes up before finish() prints it, and a count above 0 also stops poll().
void MonkeyBot::fail(const std::string& what) {
    ++m_failures;
    std::printf("monkey: failure at event %ld (seed %u): %s\n", m_done, m_seed, what.c_str());
    finish();
}

// Leaves m_restartPending alone, so the caller can tell this end from a restart. The output is
// flushed before the director is ended.
void MonkeyBot::finish() {
    m_finished = true;
    std::printf("monkey: the store was damaged %d times between runs, %d of them after a restart "
                "inside a view\n",
                m_storeDamages, m_storeDamagesAfterAView);
    if (const std::string missing = viewsNotReached(false); !missing.empty())
        std::printf("monkey: not reached: %s\n", missing.c_str());
    std::printf("monkey: %ld events, %zu screens visited, %zu of %zu views, %d of %zu mini-games, "
                "%d failures\n",
                m_done, m_screens.size(), m_viewsReached.size(), everyView().size(),
                miniGamesReached(), std::size(kMiniGameScreens), m_failures);
    std::fflush(stdout);
    Director::instance().end();
}
