#pragma once

// The images of the game, decoded once and kept in memory by file name ("bg.png"), found
// through resolveAssetPath. Sprites read their sizes from it (it is the ImageSizeProvider the
// platform installs at start) and the renderer reads the pixels.
//
// A missing or undecodable file is not an error the game sees: the image has no size (the
// sprite measures 0 x 0 and draws nothing) and one log line names the file, once per name for
// the life of the process, however many caches ask.
//
// Memory: after a scene change the platform purges the images that no node of the scenes on
// screen names any more. A purged image is decoded again the next time something asks for it
// (a scene covered by a pushed scene, for example, when it comes back).

#include "engine/media/Bitmap.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class TextureCache : public ImageSizeProvider {
public:
    std::optional<Size> imageSize(const std::string& name) override;

    // The decoded image, decoded on first use; null when the file is missing or undecodable.
    Bitmap* image(const std::string& name);

    // True while the image is decoded and kept.
    bool holds(const std::string& name) const { return m_images.count(name) != 0; }

    // Drops every kept image that no node of the trees under `roots` names: sprites (buttons
    // included), the sprites of progress bars and the textures of particle systems. Invisible
    // nodes count: they may show again. Dropping an image destroys its bitmap unless someone
    // else holds it, which releases its device copy.
    void purgeUnused(const std::vector<const Node*>& roots);

private:
    std::unordered_map<std::string, Ref<Bitmap>> m_images;
    // Names that failed to decode, so a missing file is not searched for on every frame.
    std::unordered_set<std::string> m_failed;
};

} // namespace engine
