#include "engine/media/Bitmap.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>

namespace engine {

namespace {

std::vector<BitmapObserver*>& observers() {
    static std::vector<BitmapObserver*> list;
    return list;
}

uint64_t nextBitmapId() {
    static uint64_t last = 0;
    return ++last;
}

} // namespace

Ref<Bitmap> Bitmap::create(int width, int height, std::vector<uint8_t> rgba) {
    return Ref<Bitmap>(new Bitmap(width, height, std::move(rgba)));
}

Bitmap::Bitmap(int width, int height, std::vector<uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_id(nextBitmapId()) {
    m_pixels.resize(size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4);
    m_data = m_pixels.data();
    m_size = m_pixels.size();
    m_placement = {m_width, m_height, 0, 0, m_width, m_height};
}

Bitmap::Bitmap(SDL_Surface* rgbaSurface)
    : m_width(rgbaSurface->w), m_height(rgbaSurface->h), m_surface(rgbaSurface),
      m_data(static_cast<const uint8_t*>(rgbaSurface->pixels)),
      m_size(size_t(rgbaSurface->w) * size_t(rgbaSurface->h) * 4),
      m_id(nextBitmapId()), m_placement{m_width, m_height, 0, 0, m_width, m_height} {}

Bitmap::~Bitmap() {
    SDL_FreeSurface(m_surface);
    // A copy of the list: an observer may unregister itself while it is told.
    const std::vector<BitmapObserver*> snapshot = observers();
    for (BitmapObserver* observer : snapshot)
        observer->bitmapDestroyed(m_id);
}

namespace {

// Rows without padding, in red-green-blue-alpha byte order, pixels reachable without a lock:
// the layout of a bitmap, so the surface can be one as it is.
bool isBitmapLayout(const SDL_Surface* surface) {
    return surface->format->format == SDL_PIXELFORMAT_RGBA32 && surface->pitch == surface->w * 4 &&
           !SDL_MUSTLOCK(surface);
}

} // namespace

// Surfaces come in whatever format the decoder or the font renderer chose (palettes, 24-bit,
// 32-bit in any channel order); one conversion gives every consumer the same byte order.
SDL_Surface* Bitmap::toRgbaSurface(SDL_Surface* surface) {
    if (!surface || isBitmapLayout(surface))
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (converted && !isBitmapLayout(converted)) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    return converted;
}

Ref<Bitmap> Bitmap::adoptSurface(SDL_Surface* surface) {
    surface = toRgbaSurface(surface);
    if (!surface)
        return nullptr;
    return Ref<Bitmap>(new Bitmap(surface));
}

Ref<Bitmap> Bitmap::fromSurface(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    return adoptSurface(converted);
}

void Bitmap::releasePixels() {
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    std::vector<uint8_t>().swap(m_pixels);
    m_data = nullptr;
    m_size = 0;
}

uint32_t Bitmap::pixelAt(int x, int y) const {
    const Placement& area = m_placement;
    if (!m_data || x < area.x || y < area.y || x >= area.x + area.width ||
        y >= area.y + area.height)
        return 0;
    // The stored pixel over (x, y): one to one, or one stretched over the whole area.
    const size_t column = size_t(x - area.x) * size_t(m_width) / size_t(area.width);
    const size_t row = size_t(y - area.y) * size_t(m_height) / size_t(area.height);
    const uint8_t* p = m_data + (row * size_t(m_width) + column) * 4;
    return packRgba(p[0], p[1], p[2], p[3]);
}

bool savePng(const Bitmap& bitmap, const std::string& path) {
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(bitmap.pixels().data()), bitmap.storedWidth(), bitmap.storedHeight(),
        32, bitmap.storedWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved)
        log(LogPriority::Error, "media", "cannot save %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

void addBitmapObserver(BitmapObserver* observer) {
    if (std::find(observers().begin(), observers().end(), observer) == observers().end())
        observers().push_back(observer);
}

void removeBitmapObserver(BitmapObserver* observer) {
    std::erase(observers(), observer);
}

} // namespace engine
