#include "engine/media/TextureCache.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"

#include <SDL.h>
#include <SDL_image.h>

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

} // namespace

std::optional<Size> TextureCache::imageSize(const std::string& name) {
    if (const Bitmap* bitmap = image(name))
        return Size(float(bitmap->width()), float(bitmap->height()));
    return std::nullopt;
}

Bitmap* TextureCache::image(const std::string& name) {
    if (auto it = m_images.find(name); it != m_images.end())
        return it->second.get();
    if (name.empty() || m_failed.count(name))
        return nullptr;
    const std::string path = resolveAssetPath(name);
    if (path.empty()) {
        m_failed.insert(name);
        reportOnce(name, "not found");
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    Ref<Bitmap> bitmap = Bitmap::fromSurface(surface);
    SDL_FreeSurface(surface);
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) {
        m_failed.insert(name);
        reportOnce(name, "cannot be decoded");
        return nullptr;
    }
    Bitmap* kept = bitmap.get();
    m_images.emplace(name, std::move(bitmap));
    return kept;
}

void TextureCache::purgeUnused(const std::vector<const Node*>& roots) {
    std::unordered_set<std::string> used;
    for (const Node* root : roots)
        collectImageNames(root, used);
    std::erase_if(m_images, [&](const auto& entry) { return !used.count(entry.first); });
}

} // namespace engine
