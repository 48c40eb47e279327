#include "engine/media/TextureCache.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// One line per name for the whole run: a sprite that names a missing file in every frame of
// an animation must not flood the log.
void reportOnce(const std::string& name, const char* reason) {
    warnOnce("media", "image " + name, "image " + name + ": " + reason);
}

// A progress bar's sprite is read through the bar itself, so its picture counts as used without
// relying on it being among the children.
void collectImageNames(const Node* root, std::unordered_set<std::string>& names) {
    if (!root)
        return;
    if (const auto* sprite = dynamic_cast<const Sprite*>(root))
        names.insert(sprite->image());
    else if (const auto* bar = dynamic_cast<const ProgressBar*>(root)) {
        if (bar->sprite())
            names.insert(bar->sprite()->image());
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(root))
        names.insert(particles->textureName());
    for (const Ref<Node>& child : root->children())
        collectImageNames(child.get(), names);
}

// The size a PNG file declares: the signature, then the IHDR chunk with the width and the
// height as big-endian 32-bit numbers. Nothing for any other file or an absurd size.
std::optional<Size> pngHeaderSize(const std::string& path) {
    // Eight signature bytes, then the chunk length 13 and the type IHDR; width and height follow
    // at offsets 16 and 20, so 24 bytes are enough. A shorter file fails the read.
    static constexpr std::array<unsigned char, 16> kStart = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::array<unsigned char, 24> header{};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::memcmp(header.data(), kStart.data(), kStart.size()) != 0)
        return std::nullopt;
    // Bytes 0, 0, 4, 0 give 4 << 8 = 1024.
    auto number = [&](size_t at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    const uint32_t width = number(16), height = number(20);
    // Larger than any texture a device takes: left to the decoder to refuse.
    constexpr uint32_t kLargest = 16384;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest)
        return std::nullopt;
    return Size(float(width), float(height));
}

// Pictures smaller than this are kept as they are: they hold little, and what measures them by
// their pixels sees them whole.
constexpr size_t kSmallestTrimmedBytes = 64 * 1024;

// A copy of the surface's rows and columns in `area`, or null.
SDL_Surface* copyArea(SDL_Surface* surface, const Bitmap::Placement& area) {
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, area.width, area.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy)
        return nullptr;
    const auto* from = static_cast<const uint8_t*>(surface->pixels);
    auto* to = static_cast<uint8_t*>(copy->pixels);
    for (int row = 0; row < area.height; ++row)
        std::memcpy(to + size_t(row) * size_t(copy->pitch),
                    from + size_t(area.y + row) * size_t(surface->pitch) + size_t(area.x) * 4,
                    size_t(area.width) * 4);
    return copy;
}

// Keeps less of a large picture where it draws the same. A picture of one colour (the dimmed
// backdrop behind a popup, megabytes of one pixel) keeps that pixel, stretched over the whole
// picture when drawn. A picture with empty margins (the stages cut from a site's drawing
// stand in the site's frame, mostly empty) keeps the rectangle round its visible pixels and
// one empty pixel more on each side, so that its edges blend into nothing as they did.
void keepLess(DecodedPicture& picture) {
    SDL_Surface* surface = picture.surface;
    const int width = surface->w, height = surface->h;
    if (size_t(width) * size_t(height) * 4 < kSmallestTrimmedBytes)
        return;
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    const uint32_t first = pixels[0];
    bool oneColour = true;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            oneColour = oneColour && row[x] == first;
            if (row[x] >> 24 == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The pixels to keep, and the part of the picture they cover.
    Bitmap::Placement area{width, height, 0, 0, width, height};
    Bitmap::Placement covered = area;
    if (oneColour || right < 0) {
        area.width = area.height = 1;
    } else {
        area.x = std::max(0, left - 1);
        area.y = std::max(0, top - 1);
        area.width = std::min(width - 1, right + 1) - area.x + 1;
        area.height = std::min(height - 1, bottom + 1) - area.y + 1;
        // Worth a copy only when it spares an eighth of the picture or more.
        if (size_t(area.width) * size_t(area.height) * 8 > size_t(width) * size_t(height) * 7)
            return;
        covered = area;
    }
    SDL_Surface* kept = copyArea(surface, area);
    if (!kept)
        return;
    SDL_FreeSurface(surface);
    picture.surface = kept;
    picture.placement = covered;
}

// Decoding and conversion both run on the calling thread, main or not. Less of a picture is
// kept only when its size is known from its header, since its pixels no longer tell it.
DecodedPicture* decodeFile(const std::string& path, bool sizeKnown) {
    SDL_Surface* surface = Bitmap::toRgbaSurface(IMG_Load(path.c_str()));
    if (!surface)
        return nullptr;
    auto* picture =
        new DecodedPicture{surface, {surface->w, surface->h, 0, 0, surface->w, surface->h}};
    if (sizeKnown)
        keepLess(*picture);
    return picture;
}

void discardPicture(DecodedPicture* picture) {
    if (picture)
        SDL_FreeSurface(picture->surface);
    delete picture;
}

} // namespace

TextureCache::TextureCache(size_t budgetBytes)
    : m_budget(budgetBytes),
      m_loader(
          kDecodingThreads, [](const std::string& path) { return decodeFile(path, true); },
          discardPicture, SDL_TLSCleanup) {}

TextureCache::~TextureCache() = default;

void TextureCache::setDecodingAhead(bool ahead) {
    m_decodeAhead = ahead;
}

// An entry may hold just a size, from a header or left after a trim; that doesn't count as held.
bool TextureCache::holds(const std::string& name) const {
    auto it = m_entries.find(name);
    return it != m_entries.end() && it->second.bitmap;
}

bool TextureCache::holdsOrDecodes(const std::string& name) const {
    auto it = m_entries.find(name);
    return it != m_entries.end() && (it->second.bitmap || it->second.queued);
}

// Erasing the entry invalidates references and iterators to it, so callers must not touch theirs
// after a failure. `name` is still read after the erase and so must not be the map's own key.
void TextureCache::markFailed(const std::string& name, const char* reason) {
    m_failed.insert(name);
    m_entries.erase(name);
    reportOnce(name, reason);
}

bool TextureCache::locate(const std::string& name, std::string& path) {
    path = resolveAssetPath(name);
    if (!path.empty())
        return true;
    markFailed(name, "not found");
    return false;
}

std::optional<Size> TextureCache::imageSize(const std::string& name) {
    if (auto it = m_entries.find(name); it != m_entries.end() && it->second.size) {
        // A picture dropped at a trim and asked for again (a screen visited once more) is
        // decoded ahead again, as it was the first time.
        if (m_decodeAhead && !it->second.bitmap && !it->second.queued)
            m_namesToDecode = true;
        return it->second.size;
    }
    if (name.empty() || m_failed.count(name))
        return std::nullopt;
    std::string path;
    if (!locate(name, path))
        return std::nullopt;
    if (std::optional<Size> size = pngHeaderSize(path)) {
        m_entries[name].size = size;
        m_namesToDecode = m_namesToDecode || m_decodeAhead;
        return size;
    }
    const Entry* entry = decodeNow(name, path);
    return entry ? entry->size : std::nullopt;
}

Bitmap* TextureCache::image(const std::string& name) {
    auto it = m_entries.find(name);
    if (it != m_entries.end() && it->second.bitmap) {
        it->second.lastUse = ++m_useClock;
        return it->second.bitmap.get();
    }
    if (name.empty() || m_failed.count(name))
        return nullptr;
    if (it != m_entries.end() && it->second.queued) {
        // Cleared before keep, because a failed keep erases the entry that `it` points to.
        it->second.queued = false;
        return keep(name, it->second, m_loader.take(name)) ? it->second.bitmap.get() : nullptr;
    }
    std::string path;
    if (!locate(name, path))
        return nullptr;
    Entry* entry = decodeNow(name, path);
    return entry ? entry->bitmap.get() : nullptr;
}

TextureCache::Entry* TextureCache::decodeNow(const std::string& name, const std::string& path) {
    Entry& entry = m_entries[name];
    return keep(name, entry, decodeFile(path, entry.size.has_value())) ? &m_entries[name] : nullptr;
}

bool TextureCache::keep(const std::string& name, Entry& entry, DecodedPicture* picture) {
    Ref<Bitmap> bitmap = picture ? Bitmap::adoptSurface(picture->surface) : nullptr;
    if (bitmap)
        bitmap->setPlacement(picture->placement);
    delete picture;
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) {
        markFailed(name, "cannot be decoded");
        return false;
    }
    if (!entry.size)
        entry.size = Size(float(bitmap->width()), float(bitmap->height()));
    entry.lastUse = ++m_useClock;
    m_bytesHeld += bitmap->byteSize();
    entry.bitmap = std::move(bitmap);
    return true;
}

// False only while a queued decode is unfinished; an unknown or failed name counts as ready, since
// there is nothing to wait for.
bool TextureCache::isReady(const std::string& name) {
    auto it = m_entries.find(name);
    return it == m_entries.end() || !it->second.queued || m_loader.isFinished(name);
}

// Needs an entry with a bitmap. byteSize comes from width and height, so the same amount is
// subtracted even if the pixels were released meanwhile. The size stays for later queries.
void TextureCache::forget(Entry& entry) {
    m_bytesHeld -= entry.bitmap->byteSize();
    entry.bitmap = nullptr;
}

void TextureCache::dropImagesWithoutPixels() {
    for (auto& [name, entry] : m_entries)
        if (entry.bitmap && !entry.bitmap->hasPixels())
            forget(entry);
}

void TextureCache::collectDecoded() {
    for (auto& [name, picture] : m_loader.takeFinished()) {
        auto it = m_entries.find(name);
        if (it == m_entries.end() || !it->second.queued) {
            discardPicture(picture);
            continue;
        }
        it->second.queued = false;
        keep(name, it->second, picture);
    }
}

void TextureCache::trim(const std::vector<const Node*>& roots) {
    trim(roots, m_budget);
}

void TextureCache::trim(const std::vector<const Node*>& roots, size_t budget) {
    // Pictures decoded ahead and never drawn (a hidden popup's) count like any other.
    collectDecoded();
    std::unordered_set<std::string> used;
    for (const Node* root : roots)
        collectImageNames(root, used);
    // A picture queued for a scene that is not shown (one about to come in after a fade's
    // first half, one covered) would only add to what the shown scenes hold: it is queued
    // again when its scene shows (decodeAhead). One a thread has started is kept when done.
    for (auto& [name, entry] : m_entries)
        if (entry.queued && !used.count(name) && m_loader.cancel(name))
            entry.queued = false;
    if (m_bytesHeld > budget) {
        std::vector<std::pair<uint64_t, Entry*>> unused;
        for (auto& [name, entry] : m_entries)
            if (entry.bitmap && !used.count(name))
                unused.emplace_back(entry.lastUse, &entry);
        std::sort(unused.begin(), unused.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [lastUse, entry] : unused) {
            if (m_bytesHeld <= budget)
                break;
            forget(*entry);
        }
    }
    log(LogPriority::Debug, "media", "pictures kept after a scene change: %.1f MB",
        double(m_bytesHeld) / (1 << 20));
}

// --- decoding ahead --------------------------------------------------------------------------

void TextureCache::decodeAhead(const std::vector<const Node*>& roots) {
    m_namesToDecode = false;
    if (!m_decodeAhead)
        return;
    std::unordered_set<std::string> names;
    for (const Node* root : roots)
        collectImageNames(root, names);
    for (const std::string& name : names) {
        auto it = m_entries.find(name);
        if (it == m_entries.end() || it->second.bitmap || it->second.queued)
            continue;
        if (std::string path = resolveAssetPath(name); !path.empty())
            queueDecode(name, path);
    }
}

void TextureCache::queueDecode(const std::string& name, const std::string& path) {
    Entry& entry = m_entries[name];
    // At most one decode is pending per name, and none is queued for a picture already held.
    if (entry.bitmap || entry.queued)
        return;
    entry.queued = true;
    m_loader.queue(name, path);
}

} // namespace engine
