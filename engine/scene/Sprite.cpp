/*
 * Each sprite measures its image once, inside setImage, through one shared provider, so installing
 * another provider leaves existing sizes unchanged until setImage runs again.
 */
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
std::shared_ptr<ImageSizeProvider>& currentProvider() {
    static std::shared_ptr<ImageSizeProvider> provider;
    return provider;
}
} // namespace

void setImageSizeProvider(std::shared_ptr<ImageSizeProvider> provider) {
    currentProvider() = std::move(provider);
}

ImageSizeProvider* imageSizeProvider() {
    // Borrowed pointer: replacing the provider may destroy the object behind it.
    return currentProvider().get();
}

Ref<Sprite> Sprite::create(const std::string& image) {
    Ref<Sprite> sprite(new Sprite());
    sprite->setImage(image);
    return sprite;
}

Ref<Sprite> Sprite::create() {
    return Ref<Sprite>(new Sprite());
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setImage(const std::string& image) {
    m_image = image;
    std::optional<Size> size;
    if (!image.empty())
        if (ImageSizeProvider* provider = imageSizeProvider())
            size = provider->imageSize(image);
    m_hasImage = size.has_value();
    // A failed lookup also resets the size: going from a 64 x 32 image to a missing one gives 0 x
    // 0.
    setContentSize(size.value_or(Size{}));
}

} // namespace engine
