#pragma once

// Pixels kept in memory: what the texture cache decodes from an image file and what a label
// renders its text into. The renderer uploads a bitmap to the graphics device the first time
// it draws it and releases the device copy when the bitmap is destroyed; it learns of that as
// a BitmapObserver.

#include "engine/core/Ref.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Bitmap : public RefCounted {
public:
    // Where the bitmap's pixels sit in the picture they stand for, in the picture's pixels
    // from its top-left corner: drawn, they are stretched over that rectangle, and the rest
    // of the picture is empty. A bitmap is its whole picture unless the texture cache kept
    // less of it (one pixel of a picture of one colour, the visible part of one with empty
    // margins).
    struct Placement {
        int pictureWidth = 0, pictureHeight = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Placement&) const = default;
    };

    // `rgba` holds width x height pixels, 4 bytes each (red, green, blue, alpha; alpha not
    // premultiplied), rows from top to bottom.
    static Ref<Bitmap> create(int width, int height, std::vector<uint8_t> rgba);
    // The surface's pixels in the layout above; null for a null surface. The caller keeps
    // its surface.
    static Ref<Bitmap> fromSurface(SDL_Surface* surface);
    // The same, taking the surface over: a surface already in the layout above (what the
    // PNG decoder gives for pictures with alpha) becomes the bitmap's storage, no copy made;
    // any other is converted once and freed. Null (and the surface freed) when it cannot be.
    static Ref<Bitmap> adoptSurface(SDL_Surface* surface);
    // Converts `surface` into the layout above, freeing it; returns it unchanged when it
    // already is. Safe on any thread (decoders run off the main thread).
    static SDL_Surface* toRgbaSurface(SDL_Surface* surface);

    // The picture's size.
    int width() const { return m_placement.pictureWidth; }
    int height() const { return m_placement.pictureHeight; }
    // The size of the pixels stored, which cover placement() of the picture: the picture's
    // size unless less of it is kept.
    int storedWidth() const { return m_width; }
    int storedHeight() const { return m_height; }
    // The stored pixels, storedWidth x storedHeight x 4 bytes; empty once released.
    std::span<const uint8_t> pixels() const { return {m_data, m_size}; }
    bool hasPixels() const { return m_data != nullptr; }
    // Frees the pixels (a device copy is all that is needed); width, height and id stay.
    void releasePixels();
    // storedWidth x storedHeight x 4, whether the pixels are here or not.
    size_t byteSize() const { return size_t(m_width) * size_t(m_height) * 4; }
    // The picture's pixel at (x, y), counted from its top-left corner: clear where no stored
    // pixel covers it.
    uint32_t pixelAt(int x, int y) const;
    // Unique in the process and never reused, so it can key device copies.
    uint64_t id() const { return m_id; }
    // The whole picture (width x height, from 0, 0) unless set otherwise.
    const Placement& placement() const { return m_placement; }
    void setPlacement(const Placement& placement) { m_placement = placement; }

protected:
    Bitmap(int width, int height, std::vector<uint8_t> rgba);
    explicit Bitmap(SDL_Surface* rgbaSurface);
    ~Bitmap() override;

private:
    int m_width;
    int m_height;
    // The pixels live in one of the two: the vector, or a decoder's surface.
    std::vector<uint8_t> m_pixels;
    SDL_Surface* m_surface = nullptr;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    uint64_t m_id;
    Placement m_placement;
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
