// The vehicle gallery as `./play --gallery DIR` runs it: a headless run draws no frames unless
// it takes pictures, so the gallery must say that it does, or every picture comes out missing.

#include "tests/engine/media/Fixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::testing::coloursOnAGrid;
using engine::testing::readPng;
using engine::testing::TempFolder;

TEST(GalleryTest, DrawsEveryVehicleAtRestAndPosedAtTheWindowSizeAsked) {
    TempFolder folder;
    const std::string dir = folder.file("gallery");
    const std::string command = std::string(GALLERY_PROGRAM) + " " + dir +
                                " --numbers --window 640x384 >" + folder.file("gallery.log");
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << folder.file("gallery.log");
    for (int n = 1; n <= 16; ++n)
        for (const char* pose : {"rest", "posed"}) {
            char name[64];
            std::snprintf(name, sizeof name, "vehicle-%02d-%s.png", n, pose);
            SCOPED_TRACE(name);
            const engine::Ref<engine::Bitmap> picture = readPng(dir + "/" + name);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->width(), 640);
            EXPECT_EQ(picture->height(), 384);
            // The backdrop alone is one colour; a vehicle on it shows its own.
            EXPECT_GT(coloursOnAGrid(*picture), 4u);
        }
}

} // namespace
