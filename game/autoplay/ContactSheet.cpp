/*
 * Builds one PNG page out of many pictures in two passes. The first decodes every picture and
 * finds the tallest scaled height, because all cells share it and the page size depends on it. The
 * second draws each picture and its label into its cell. All drawing goes into one opaque RGBA
 * buffer, blended over the page colour, so the drawing helpers write only the three colour bytes.
 */
#include "game/autoplay/ContactSheet.h"

#include "engine/media/Bitmap.h"
#include "engine/media/Label.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <span>

using engine::Bitmap;
using engine::Ref;

namespace {

constexpr int kGap = 10;
constexpr int kLabelHeight = 24;
constexpr float kFontSize = 15;
constexpr uint8_t kPage[3] = {244, 244, 240};
constexpr engine::Color4B kInk{40, 40, 48, 255};

// The page: opaque RGBA pixels, rows from the top.
struct Page {
    int width, height;
    std::vector<uint8_t> rgba;
    // No bounds check here: callers keep x and y inside the page.
    uint8_t* at(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

// Each page pixel is the mean of the picture's pixels its box covers (a box filter: fine
// detail averages out instead of flickering as nearest-pixel sampling makes it). Transparent
// pixels show the page.
void drawScaled(const Bitmap& picture, Page& page, int left, int top, int width, int height) {
    // Source pixels per page pixel: a picture 1024 wide drawn 256 wide gives 4, so x = 1 averages
    // source columns 4 to 7.
    const double stepX = double(picture.width()) / width;
    const double stepY = double(picture.height()) / height;
    const std::span<const uint8_t> source = picture.pixels();
    for (int y = 0; y < height; ++y) {
        const int y0 = int(y * stepY);
        const int y1 = std::max(y0 + 1, int((y + 1) * stepY));
        for (int x = 0; x < width; ++x) {
            // The box is at least one pixel wide even when the picture is enlarged: 100 pixels
            // drawn 256 wide gives a step of about 0.39, and x = 0 would otherwise cover columns 0
            // to 0, leaving a count of zero to divide by.
            const int x0 = int(x * stepX);
            const int x1 = std::max(x0 + 1, int((x + 1) * stepX));
            double sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = source.data() + (size_t(sy) * picture.width() + sx) * 4;
                    const double alpha = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * alpha + kPage[c] * (1 - alpha);
                }
            const double count = double((y1 - y0) * (x1 - x0));
            uint8_t* out = page.at(left + x, top + y);
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::lround(sum[c] / count));
        }
    }
}

// The label's pixels laid over the page, centred on `centreX`, clipped to the page.
void drawLabel(const std::string& text, Page& page, int centreX, int top) {
    Ref<engine::Label> label = engine::Label::create(text, "arial.ttf", kFontSize);
    label->setTextColor(kInk);
    const Bitmap* glyphs = label->bitmap();
    if (!glyphs)
        return;
    const int left = centreX - glyphs->width() / 2;
    // The bottom edge ends the loop and the sides are skipped pixel by pixel. The top is not
    // tested, so `top` must not be negative.
    for (int y = 0; y < glyphs->height() && top + y < page.height; ++y)
        for (int x = 0; x < glyphs->width(); ++x) {
            if (left + x < 0 || left + x >= page.width)
                continue;
            const uint8_t* p = glyphs->pixels().data() + (size_t(y) * glyphs->width() + x) * 4;
            const double alpha = p[3] / 255.0;
            uint8_t* out = page.at(left + x, top + y);
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::lround(p[c] * alpha + out[c] * (1 - alpha)));
        }
}

Ref<Bitmap> readPng(const std::string& path) {
    // IMG_Load returns null on failure, which SDL_FreeSurface ignores. The surface is released
    // here, once the bitmap has been made from it.
    SDL_Surface* surface = IMG_Load(path.c_str());
    Ref<Bitmap> bitmap = Bitmap::fromSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

} // namespace

bool writeContactSheet(const std::vector<SheetPicture>& pictures, const std::string& out,
                       std::string& error, int columns, int cellWidth) {
    if (pictures.empty()) {
        error = "no pictures for the contact sheet";
        return false;
    }
    std::vector<Ref<Bitmap>> decoded;
    int cellHeight = 1;
    for (const SheetPicture& picture : pictures) {
        Ref<Bitmap> bitmap = readPng(picture.path);
        // The width test also guards the division by width just below and in the drawing pass.
        if (!bitmap || bitmap->width() == 0) {
            error = "cannot read " + picture.path + ": " + SDL_GetError();
            return false;
        }
        cellHeight = std::max(
            cellHeight, int(std::lround(double(bitmap->height()) * cellWidth / bitmap->width())));
        decoded.push_back(bitmap);
    }
    // Rounds up, so a part-filled last row gets its space: 13 pictures in 6 columns give 18 / 6 =
    // 3 rows. `columns` must be above zero.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    // With cells of 256 by 192 the pitch is 266 by 226; 6 columns and 3 rows then make a page of
    // 1606 by 688, the extra gap closing the right and bottom edges.
    const int pitchX = cellWidth + kGap, pitchY = cellHeight + kLabelHeight + kGap;
    Page page{columns * pitchX + kGap, rows * pitchY + kGap, {}};
    // Filling with 255 sets the alpha bytes; the loop below overwrites only the colours.
    page.rgba.resize(size_t(page.width) * size_t(page.height) * 4, 255);
    for (size_t i = 0; i < page.rgba.size(); i += 4)
        std::copy_n(kPage, 3, page.rgba.data() + i);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Bitmap& picture = *decoded[i];
        // Picture 7 in 6 columns falls in column 1, row 1.
        const int left = kGap + int(i % size_t(columns)) * pitchX;
        const int top = kGap + int(i / size_t(columns)) * pitchY;
        // A very flat picture can round to a height of 0 (2000 by 1 at 256 wide), and drawScaled
        // divides by the height.
        const int height =
            std::max(1, int(std::lround(double(picture.height()) * cellWidth / picture.width())));
        drawScaled(picture, page, left, top, cellWidth, std::min(height, cellHeight));
        // Placed under the shared cell height, not the picture's own, so the labels of a row line
        // up.
        drawLabel(pictures[i].label, page, left + cellWidth / 2, top + cellHeight + 3);
    }
    // The pixels are moved out, so `page` cannot be drawn on after this.
    if (!engine::savePng(*Bitmap::create(page.width, page.height, std::move(page.rgba)), out)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}
