#pragma once

// Fixtures shared by the media, render and platform tests: real PNG files drawn pixel by
// pixel and saved through SDL2_image, in a folder that is removed after the test.

#include "engine/core/Color.h"
#include "engine/media/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace engine::testing {

class TempFolder {
public:
    TempFolder() {
        static int made = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates test processes running side by side, and the counter separates
        // folders within one process. Outside a running test there is no test info, hence the
        // fallback name.
        std::string name = std::string("media-") + (test ? test->name() : "fixture") + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(++made);
        // Parameterized test names contain slashes, which would otherwise nest directories:
        // "Move/0" becomes "Move_0".
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // The error_code overload reports failure without a filesystem exception, which must not
        // escape a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Pixel (x, y) counted from the top-left corner.
using PixelFunction = std::function<Color4B(int x, int y)>;

inline void writePng(const std::string& path, int width, int height, const PixelFunction& pixel) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond width * 4.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Color4B c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

inline void writeSolidPng(const std::string& path, int width, int height, Color4B color) {
    writePng(path, width, height, [color](int, int) { return color; });
}

// A PNG file read back as a bitmap; null when it cannot be read.
inline Ref<Bitmap> readPng(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    Ref<Bitmap> bitmap = Bitmap::fromSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

// Colours seen on a 16 x 16 grid over the picture: a blank or one-colour frame shows one.
inline size_t coloursOnAGrid(const Bitmap& picture) {
    std::set<uint32_t> seen;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            seen.insert(picture.pixelAt(column * picture.width() / 16 + picture.width() / 32,
                                        row * picture.height() / 16 + picture.height() / 32));
    return seen.size();
}

} // namespace engine::testing
