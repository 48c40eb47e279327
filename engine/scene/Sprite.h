#pragma once

// Sprite: a node that shows one image, named by file. Its content size is the image's pixel
// size, read through the image-size provider (the texture cache in a running game, a table in
// tests). A sprite whose image is missing, or an empty sprite, has size 0 x 0 and draws
// nothing, but is otherwise a normal node. Anchor point: the centre.

#include "engine/scene/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class ImageSizeProvider {
public:
    virtual ~ImageSizeProvider() = default;
    // Pixel size of the named image, or nothing when it cannot be found or decoded.
    virtual std::optional<Size> imageSize(const std::string& image) = 0;
};

// Installs the provider every sprite asks; null removes it (all images then measure 0 x 0).
void setImageSizeProvider(std::shared_ptr<ImageSizeProvider> provider);
ImageSizeProvider* imageSizeProvider();

class Sprite : public Node {
public:
    static Ref<Sprite> create(const std::string& image);
    // An empty sprite: no image, size 0 x 0.
    static Ref<Sprite> create();

    const std::string& image() const { return m_image; }
    // Shows another image and takes its size; an empty name empties the sprite.
    void setImage(const std::string& image);
    // False when the sprite has no image or its image could not be found.
    bool hasImage() const { return m_hasImage; }

    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }

protected:
    Sprite();

private:
    std::string m_image;
    bool m_hasImage = false;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace engine
