#pragma once

// Pixels kept in memory: what the texture cache decodes from an image file and what a label
// renders its text into. The renderer uploads a bitmap to the graphics device the first time
// it draws it and releases the device copy when the bitmap is destroyed; it learns of that as
// a BitmapObserver.

#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Bitmap : public RefCounted {
public:
    // `rgba` holds width x height pixels, 4 bytes each (red, green, blue, alpha; alpha not
    // premultiplied), rows from top to bottom.
    static Ref<Bitmap> create(int width, int height, std::vector<uint8_t> rgba);
    // A copy of the surface's pixels in the layout above; null for a null surface.
    static Ref<Bitmap> fromSurface(SDL_Surface* surface);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // The pixel at (x, y), counted from the top-left corner.
    uint32_t pixelAt(int x, int y) const;
    // Unique in the process and never reused, so it can key device copies.
    uint64_t id() const { return m_id; }

protected:
    Bitmap(int width, int height, std::vector<uint8_t> rgba);
    ~Bitmap() override;

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    uint64_t m_id;
};

// Packs a pixel as Bitmap::pixelAt returns it: red in the lowest byte.
constexpr uint32_t packRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Writes the bitmap as a PNG file; false (and a log line) when it cannot.
bool savePng(const Bitmap& bitmap, const std::string& path);

class BitmapObserver {
public:
    virtual ~BitmapObserver() = default;
    // Called from the bitmap's destructor.
    virtual void bitmapDestroyed(uint64_t id) = 0;
};

// Observers are told of every bitmap destroyed while they are registered.
void addBitmapObserver(BitmapObserver* observer);
void removeBitmapObserver(BitmapObserver* observer);

} // namespace engine
