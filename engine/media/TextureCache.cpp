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
    static constexpr std::array<unsigned char, 16> kStart = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::array<unsigned char, 24> header{};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::memcmp(header.data(), kStart.data(), kStart.size()) != 0)
        return std::nullopt;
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

// Decoding and conversion both run on the calling thread, main or not.
SDL_Surface* decodeFile(const std::string& path) {
    return Bitmap::toRgbaSurface(IMG_Load(path.c_str()));
}

} // namespace

TextureCache::TextureCache(size_t budgetBytes) : m_budget(budgetBytes) {}

TextureCache::~TextureCache() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    for (auto& [name, surface] : m_decoded)
        SDL_FreeSurface(surface);
}

void TextureCache::setDecodingAhead(bool ahead) {
    m_decodeAhead = ahead;
}

bool TextureCache::holds(const std::string& name) const {
    auto it = m_entries.find(name);
    return it != m_entries.end() && it->second.bitmap;
}

bool TextureCache::holdsOrDecodes(const std::string& name) const {
    auto it = m_entries.find(name);
    return it != m_entries.end() && (it->second.bitmap || it->second.queued);
}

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
    if (auto it = m_entries.find(name); it != m_entries.end() && it->second.size)
        return it->second.size;
    if (name.empty() || m_failed.count(name))
        return std::nullopt;
    std::string path;
    if (!locate(name, path))
        return std::nullopt;
    if (std::optional<Size> size = pngHeaderSize(path)) {
        m_entries[name].size = size;
        if (m_decodeAhead)
            queueDecode(name, path);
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
        it->second.queued = false;
        return keep(name, it->second, takeDecoded(name)) ? it->second.bitmap.get() : nullptr;
    }
    std::string path;
    if (!locate(name, path))
        return nullptr;
    Entry* entry = decodeNow(name, path);
    return entry ? entry->bitmap.get() : nullptr;
}

TextureCache::Entry* TextureCache::decodeNow(const std::string& name, const std::string& path) {
    Entry& entry = m_entries[name];
    return keep(name, entry, decodeFile(path)) ? &m_entries[name] : nullptr;
}

bool TextureCache::keep(const std::string& name, Entry& entry, SDL_Surface* surface) {
    Ref<Bitmap> bitmap = Bitmap::adoptSurface(surface);
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) {
        markFailed(name, "cannot be decoded");
        return false;
    }
    entry.size = Size(float(bitmap->width()), float(bitmap->height()));
    entry.lastUse = ++m_useClock;
    m_bytesHeld += bitmap->pixels().size();
    entry.bitmap = std::move(bitmap);
    return true;
}

void TextureCache::collectDecoded() {
    std::unordered_map<std::string, SDL_Surface*> decoded;
    {
        const std::lock_guard lock(m_mutex);
        decoded.swap(m_decoded);
    }
    for (auto& [name, surface] : decoded) {
        auto it = m_entries.find(name);
        if (it == m_entries.end() || !it->second.queued) {
            SDL_FreeSurface(surface);
            continue;
        }
        it->second.queued = false;
        keep(name, it->second, surface);
    }
}

void TextureCache::trim(const std::vector<const Node*>& roots) {
    // Pictures decoded ahead and never drawn (a hidden popup's) count like any other.
    collectDecoded();
    if (m_bytesHeld <= m_budget)
        return;
    std::unordered_set<std::string> used;
    for (const Node* root : roots)
        collectImageNames(root, used);
    std::vector<std::pair<uint64_t, Entry*>> unused;
    for (auto& [name, entry] : m_entries)
        if (entry.bitmap && !used.count(name))
            unused.emplace_back(entry.lastUse, &entry);
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastUse, entry] : unused) {
        if (m_bytesHeld <= m_budget)
            break;
        m_bytesHeld -= entry->bitmap->pixels().size();
        entry->bitmap = nullptr;
    }
}

// --- decoding ahead --------------------------------------------------------------------------

void TextureCache::queueDecode(const std::string& name, const std::string& path) {
    Entry& entry = m_entries[name];
    if (entry.bitmap || entry.queued)
        return;
    entry.queued = true;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({name, path});
        // Threads start with the first picture to decode: a cache that never decodes ahead
        // (tests, headless runs) has none.
        if (m_threads.size() < size_t(kDecodingThreads) && m_threads.size() < m_jobs.size())
            m_threads.emplace_back([this] { decodeLoop(); });
    }
    m_wake.notify_one();
}

SDL_Surface* TextureCache::takeDecoded(const std::string& name) {
    std::string path;
    {
        std::unique_lock lock(m_mutex);
        auto queued = std::find_if(m_jobs.begin(), m_jobs.end(),
                                   [&](const Job& job) { return job.name == name; });
        if (queued != m_jobs.end()) {
            // Not started: decoding it here is quicker than waiting behind the others.
            path = std::move(queued->path);
            m_jobs.erase(queued);
        } else {
            m_finished.wait(lock, [&] { return m_decoded.count(name) != 0; });
            SDL_Surface* surface = m_decoded[name];
            m_decoded.erase(name);
            return surface;
        }
    }
    return decodeFile(path);
}

void TextureCache::decodeLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_closing || !m_jobs.empty(); });
        if (m_closing)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        SDL_Surface* surface = decodeFile(job.path);
        lock.lock();
        m_decoded[job.name] = surface;
        m_finished.notify_all();
    }
}

} // namespace engine
