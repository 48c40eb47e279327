// The picture tour as the host starts it (headless, no JVM): a short tour on the asset pack,
// and the contact sheet on pictures made for the test.

#include "game/autoplay/Tour.h"

#include "engine/core/Files.h"
#include "engine/media/Bitmap.h"
#include "engine/media/Label.h"
#include "game/autoplay/ContactSheet.h"
#include "game/core/Progress.h"
#include "game/host/HostStart.h"
#include "tests/engine/media/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using engine::Bitmap;
using engine::Ref;
using engine::testing::coloursOnAGrid;
using engine::testing::readPng;
using engine::testing::TempFolder;

TEST(TourTest, ShortTourPicturesEveryScreenAndEachMomentOfItsItemsAndDrawsTheSheet) {
    TempFolder folder;
    const std::string dir = folder.file("tour");
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::setAssetSearchPath({GAME_ASSET_DIR});
    ASSERT_EQ(startGameFromHost({"--seed", "5", "--tour", dir, "--autoplay", "house:1,jigsaw:3"}),
              0);

    std::vector<std::string> expected{"screen-first",
                                      "screen-main",
                                      "screen-level",
                                      "screen-sublevel-house",
                                      "screen-sublevel-playground",
                                      "screen-sublevel-bridge",
                                      "screen-exit-popup",
                                      "screen-completion-panel",
                                      "screen-loading"};
    for (const char* item : {"house-1", "jigsaw-3"})
        for (const char* moment : {"first-hint", "mid-work", "done"})
            expected.push_back(std::string(item) + "-" + moment);
    std::set<std::string> pictures;
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        Ref<Bitmap> picture = readPng(dir + "/" + name + ".png");
        ASSERT_TRUE(picture);
        // Without --window the tour sees the game in its default window.
        EXPECT_EQ(picture->width(), 1280);
        EXPECT_EQ(picture->height(), 768);
        EXPECT_GE(coloursOnAGrid(*picture), 8u);
        pictures.insert(name + ".png");
    }
    pictures.insert("index.png");
    // Nothing else is left in the folder: the work-step pictures behind mid-work are gone.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(pictures.count(entry.path().filename().string())) << entry.path();

    Ref<Bitmap> sheet = readPng(dir + "/index.png");
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->height(), 3 * 154); // 15 pictures: at least three rows of six
    EXPECT_GE(coloursOnAGrid(*sheet), 8u);
}

// Two pictures side by side, scaled to the cell width, each with its name under it.
// A tour without a plan is planned before the game registers its screens: it must still
// picture every view of the three categories, not only the mini-games.
TEST(TourTest, FullTourCoversEveryViewOfEveryCategoryAndEveryMiniGame) {
    std::set<std::pair<int, int>> views;
    std::set<PlanActivity> miniGames;
    for (const PlanItem& item : Tour::everythingInBuild()) {
        if (isCategory(item.activity))
            views.insert({categoryNumber(item.activity), item.number});
        else
            miniGames.insert(item.activity);
    }
    for (int category = 1; category <= 3; ++category)
        for (int view = 1; view <= viewCount(category); ++view)
            EXPECT_TRUE(views.count({category, view}))
                << "category " << category << " view " << view;
    EXPECT_EQ(miniGames, (std::set{PlanActivity::Jigsaw, PlanActivity::Wash, PlanActivity::Fuel}));
}

TEST(TourTest, ContactSheetScalesEachPictureIntoItsCellAndNamesIt) {
    TempFolder folder;
    engine::setAssetSearchPath({GAME_ASSET_DIR});
    engine::testing::writeSolidPng(folder.file("red.png"), 400, 200, {255, 0, 0, 255});
    engine::testing::writeSolidPng(folder.file("blue.png"), 400, 200, {0, 0, 255, 255});
    std::string error;
    ASSERT_TRUE(
        writeContactSheet({{folder.file("red.png"), "red"}, {folder.file("blue.png"), "blue"}},
                          folder.file("sheet.png"), error, 2, 100))
        << error;
    engine::closeFonts(); // as the platform does when a run ends
    Ref<Bitmap> sheet = readPng(folder.file("sheet.png"));
    ASSERT_TRUE(sheet);
    // Cells of 100 x 50 (the pictures' shape) at x 10 and 120, y 10; a name row under them.
    EXPECT_EQ(sheet->width(), 2 * 110 + 10);
    EXPECT_EQ(sheet->height(), 50 + 24 + 10 + 10);
    EXPECT_EQ(sheet->pixelAt(12, 12), engine::packRgba(255, 0, 0, 255));
    EXPECT_EQ(sheet->pixelAt(108, 58), engine::packRgba(255, 0, 0, 255));
    EXPECT_EQ(sheet->pixelAt(122, 12), engine::packRgba(0, 0, 255, 255));
    EXPECT_NE(sheet->pixelAt(115, 30), engine::packRgba(255, 0, 0, 255)); // the gap
    auto inkUnder = [&](int left) {
        int dark = 0;
        for (int y = 62; y < 84; ++y)
            for (int x = left; x < left + 100; ++x)
                dark += (sheet->pixelAt(x, y) & 0xff) < 128;
        return dark;
    };
    EXPECT_GT(inkUnder(10), 10);
    EXPECT_GT(inkUnder(120), 10);

    EXPECT_FALSE(writeContactSheet({{folder.file("missing.png"), "missing"}},
                                   folder.file("none.png"), error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

} // namespace
