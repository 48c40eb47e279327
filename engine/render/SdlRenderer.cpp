/*
 * Turns what the director shows into textured quads for SDL. A frame goes from scene to draw list
 * to quads: a tree walk records nodes with their pixel transforms and opacities, the list is
 * sorted, and addQuad gathers corners until the texture or blend changes. Quads wait in a shared
 * batch, so code that switches the render target or paints directly has to call flush first.
 * Textures are kept by bitmap id until the bitmap is destroyed or the device is reset. Before a
 * frame is drawn, prepareFrame can walk the same scenes and upload pictures through the same
 * pictureFor, within a time limit.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Rounds to the nearest step rather than cutting off: 0.5 becomes 127.5 and then 128.
uint8_t toByte(float unit) {
    return uint8_t(std::lround(clampUnit(unit) * 255.0f));
}

// Opacity goes into alpha alone and the tint is not multiplied by it, as SDL's blend and add modes
// multiply the colour by alpha themselves.
SDL_Color vertexColor(Color3B tint, float opacity) {
    return {tint.r, tint.g, tint.b, toByte(opacity)};
}

// Translates a particle definition's OpenGL blend factor. An empty result means SDL has no match
// here, and drawParticles then leaves its blend at the default.
std::optional<SDL_BlendFactor> sdlFactor(int glFactor) {
    switch (glFactor) {
    case kBlendZero:
        return SDL_BLENDFACTOR_ZERO;
    case kBlendOne:
        return SDL_BLENDFACTOR_ONE;
    case 0x0300:
        return SDL_BLENDFACTOR_SRC_COLOR;
    case 0x0301:
        return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case kBlendSourceAlpha:
        return SDL_BLENDFACTOR_SRC_ALPHA;
    case kBlendOneMinusSourceAlpha:
        return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case 0x0304:
        return SDL_BLENDFACTOR_DST_ALPHA;
    case 0x0305:
        return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case 0x0306:
        return SDL_BLENDFACTOR_DST_COLOR;
    case 0x0307:
        return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default:
        return std::nullopt;
    }
}

// The part of `whole` (a node's rectangle for its whole picture, y up) that pixels placed so
// cover, mirrored where the picture is flipped.
Rect coveredPart(const Rect& whole, const Bitmap::Placement& placement, bool flipX, bool flipY) {
    // Without a picture size there is nothing to scale by, and the divisions below would be by
    // zero.
    if (placement.pictureWidth <= 0 || placement.pictureHeight <= 0)
        return whole;
    const float sx = whole.size.width / float(placement.pictureWidth);
    const float sy = whole.size.height / float(placement.pictureHeight);
    // The picture's rows run downwards, the node's y upwards.
    const int left = flipX ? placement.pictureWidth - placement.x - placement.width : placement.x;
    const int bottom =
        flipY ? placement.y : placement.pictureHeight - placement.y - placement.height;
    // With a 200 x 100 node for a 100 x 50 picture, both scales are 2. Pixels stored at x 10, y 5,
    // sized 60 x 20, give left 10 and bottom 50 - 5 - 20 = 25, so the quad is at (20, 50), sized
    // 120 x 40. Flipped in x, left is 100 - 10 - 60 = 30 and the quad starts at 60.
    return {whole.minX() + float(left) * sx, whole.minY() + float(bottom) * sy,
            float(placement.width) * sx, float(placement.height) * sy};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 15 to 20
// have left 15 and right 10, so width 0. drawProgressBar tests for this.
Rect overlap(const Rect& a, const Rect& b) {
    const float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    const float bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TextureCache& textures)
    : m_renderer(renderer), m_cache(textures) {
    // From here on bitmapDestroyed can free the texture of a bitmap that goes away.
    addBitmapObserver(this);
}

SdlRenderer::~SdlRenderer() {
    removeBitmapObserver(this);
    // Frees the textures and the cross-fade target, and calls into the cache, so both the cache
    // and the SDL renderer must still exist. Platform's destructor keeps that order.
    handleDeviceReset();
}

// --- textures --------------------------------------------------------------------------------

void SdlRenderer::bitmapDestroyed(uint64_t id) {
    // An id without an entry is normal: the bitmap was not uploaded, or a device reset has already
    // taken its texture.
    if (auto it = m_textures.find(id); it != m_textures.end()) {
        SDL_DestroyTexture(it->second);
        m_textures.erase(it);
    }
}

void SdlRenderer::handleDeviceReset() {
    for (auto& [id, texture] : m_textures)
        SDL_DestroyTexture(texture);
    // Emptied before the cache drops images below: a bitmap destroyed there is reported to
    // bitmapDestroyed, which would destroy the same texture again if its entry were still present.
    m_textures.clear();
    if (m_target)
        SDL_DestroyTexture(m_target);
    m_target = nullptr;
    // Their pixels were the device's only: decoded again when drawn.
    m_cache.dropImagesWithoutPixels();
}

SdlRenderer::Picture SdlRenderer::pictureFor(const std::string& name) {
    Bitmap* bitmap = m_cache.image(name);
    if (!bitmap)
        return {};
    // Once the texture exists the bitmap's own pixels are released, so the picture is not held
    // twice. If the upload fails they are kept, and a later call can try again. The placement is
    // returned even then, so callers test the texture before drawing.
    SDL_Texture* texture = textureFor(*bitmap);
    if (texture)
        bitmap->releasePixels();
    return {texture, bitmap->placement()};
}

// Finds the bitmap's texture or uploads it on first use. Labels come here directly from drawNode,
// without the release of pixels in pictureFor, so their bitmaps can be uploaded again after a
// device reset.
SDL_Texture* SdlRenderer::textureFor(const Bitmap& bitmap) {
    if (auto it = m_textures.find(bitmap.id()); it != m_textures.end())
        return it->second;
    // With neither a texture nor pixels there is nothing to upload, and the callers skip the quad.
    if (!bitmap.hasPixels())
        return nullptr;
    // The texture has the stored size, which may be less than the whole picture; coveredPart
    // places it within the node.
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          bitmap.storedWidth(), bitmap.storedHeight());
    if (!texture) {
        log(LogPriority::Error, "render", "cannot create a %d x %d texture: %s",
            bitmap.storedWidth(), bitmap.storedHeight(), SDL_GetError());
        return nullptr;
    }
    // The last argument is the length of a row in bytes, four per RGBA pixel: 400 for a row of
    // 100.
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels().data(), bitmap.storedWidth() * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_textures.emplace(bitmap.id(), texture);
    ++m_uploads;
    return texture;
}

// Returns a texture of the output's size to draw the incoming scene into, reused from frame to
// frame. Null means targets are not supported or could not be made, and drawCrossFade then has
// another way.
SDL_Texture* SdlRenderer::crossFadeTarget() {
    if (!SDL_RenderTargetSupported(m_renderer))
        return nullptr;
    int width = 0, height = 0;
    if (m_target)
        SDL_QueryTexture(m_target, nullptr, nullptr, &width, &height);
    // The window may be resized during a cross-fade, and a target of the old size would be
    // stretched when copied.
    if (m_target && (width != m_outputWidth || height != m_outputHeight)) {
        SDL_DestroyTexture(m_target);
        m_target = nullptr;
    }
    if (!m_target) {
        m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                     m_outputWidth, m_outputHeight);
        if (m_target)
            SDL_SetTextureBlendMode(m_target, SDL_BLENDMODE_BLEND);
    }
    return m_target;
}

// --- the frame -------------------------------------------------------------------------------

void SdlRenderer::drawFrame(const Director& director) {
    m_stats = {};
    // Set before the size is asked for and the clear is made, so that both concern the window and
    // not a texture.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight);
    // Design points (y up) to output pixels (y down), stretched on both axes.
    const Size design = director.winSize();
    // A design size of zero gives a scale of zero instead of a division by zero.
    const float sx = design.width > 0 ? float(m_outputWidth) / design.width : 0;
    const float sy = design.height > 0 ? float(m_outputHeight) / design.height : 0;
    // For a 960 x 640 design on a 1920 x 1280 output both scales are 2: the point (100, 40) lands
    // at x 200 and y 1280 - 80 = 1200.
    m_designToPixels = {sx, 0, 0, -sy, 0, float(m_outputHeight)};

    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);

    const TransitionView transition = director.transitionView();
    if (m_target &&
        !(transition.incoming && transition.transition.kind == TransitionKind::CrossFade)) {
        // A whole frame of pixels, needed only while a cross-fade runs.
        SDL_DestroyTexture(m_target);
        m_target = nullptr;
    }
    if (!transition.incoming) {
        drawScene(director.runningScene(), 1);
    } else if (transition.transition.kind == TransitionKind::CrossFade) {
        drawCrossFade(transition.outgoing, transition.incoming, transition.progress);
    } else {
        // A fade, and any other kind, passes through the transition's colour.
        const bool firstHalf = transition.showsOutgoing();
        drawScene(firstHalf ? transition.outgoing : transition.incoming, 1);
        // The colour's strength rises to 1 at half-way and falls again: 0.5 at progress 0.25, 1 at
        // 0.5, 0.5 at 0.75. The scenes are swapped where the colour is solid, so the swap is not
        // seen.
        drawOverlay(transition.transition.color,
                    firstHalf ? transition.progress * 2 : (1 - transition.progress) * 2);
    }
    // addQuad only queues, so without this the last batch would be missing from the frame.
    flush();
}

void SdlRenderer::present() {
    SDL_RenderPresent(m_renderer);
}

// Reads what was last drawn, at the size drawFrame measured. It belongs after drawFrame and before
// present, since SDL does not keep the back buffer's contents once presented.
Ref<Bitmap> SdlRenderer::readFrame() const {
    // Widened before multiplying, so that the byte count is not computed in int.
    std::vector<uint8_t> pixels(size_t(m_outputWidth) * size_t(m_outputHeight) * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             m_outputWidth * 4) != 0) {
        log(LogPriority::Error, "render", "cannot read the frame: %s", SDL_GetError());
        return nullptr;
    }
    return Bitmap::create(m_outputWidth, m_outputHeight, std::move(pixels));
}

// Flattens the incoming scene into one picture and fades that as a whole. Fading node by node
// would let covered things show through: at progress 0.5, an opaque sprite over another would
// leave 0.25 of the lower one visible.
void SdlRenderer::drawCrossFade(const Node* outgoing, const Node* incoming, double progress) {
    drawScene(outgoing, 1);
    // The outgoing scene's quads are still queued and must reach the window before the target
    // changes.
    flush();
    SDL_Texture* target = crossFadeTarget();
    if (!target || SDL_SetRenderTarget(m_renderer, target) != 0) {
        // Without a target each node is faded by itself. These quads stay queued until the flush
        // at the end of drawFrame.
        drawScene(incoming, float(progress));
        return;
    }
    // Cleared to opaque, so that parts no node covers fade in as black, just as they look once the
    // transition is over.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    drawScene(incoming, 1);
    // Draws the queued quads while the texture is still the target; after the switch they would
    // land on the window at full strength.
    flush();
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetTextureAlphaMod(target, toByte(float(progress)));
    SDL_RenderCopy(m_renderer, target, nullptr, nullptr);
}

void SdlRenderer::drawOverlay(Color3B color, double strength) {
    // The scene's queued quads have to be drawn first, or they would end up on top of the colour.
    flush();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, toByte(float(strength)));
    SDL_RenderFillRect(m_renderer, nullptr);
}

// --- getting a frame ready ------------------------------------------------------------------

bool SdlRenderer::prepareFrame(const Director& director, double uploadMilliseconds) {
    // The limit in performance counter ticks: 6 ms at a frequency of 1,000,000,000 per second is
    // 6,000,000 ticks. One deadline serves all the scenes shown.
    const uint64_t deadline =
        SDL_GetPerformanceCounter() +
        uint64_t(uploadMilliseconds / 1000 * double(SDL_GetPerformanceFrequency()));
    // The walk can only turn this to false. It goes on past a missing picture, so that others that
    // are decoded still get uploaded in the same frame.
    bool ready = true;
    // Only what the frame shows: the pictures of a scene not shown may not be at hand (see
    // Director::shownScenes), and asking for them would decode them here and now. The last
    // one first: during a cross-fade it is the incoming scene, the one about to show.
    const std::vector<const Scene*> shown = director.shownScenes();
    for (auto scene = shown.rbegin(); scene != shown.rend(); ++scene)
        prepare(*scene, deadline, ready);
    return ready;
}

void SdlRenderer::prepare(const Node* node, uint64_t deadline, bool& ready) {
    // A hidden node takes its children with it, as in listInTreeOrder. Opacity is not looked at,
    // so a fully transparent node is prepared although drawNode skips it. Labels are left out:
    // their textures are made as they are drawn.
    if (!node || !node->isVisible())
        return;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        if (sprite->hasImage())
            prepareImage(sprite->image(), deadline, ready);
    } else if (const auto* bar = dynamic_cast<const ProgressBar*>(node)) {
        if (bar->sprite() && bar->sprite()->hasImage())
            prepareImage(bar->sprite()->image(), deadline, ready);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(node)) {
        // Prepared even while there are no particles, so that the first one does not have to wait
        // for its picture.
        prepareImage(particles->textureName(), deadline, ready);
    }
    for (const Ref<Node>& child : node->children())
        prepare(child.get(), deadline, ready);
}

void SdlRenderer::prepareImage(const std::string& name, uint64_t deadline, bool& ready) {
    // Asked before image() is, because fetching a picture that is not decoded yet would hold up
    // this thread.
    if (!m_cache.isReady(name)) {
        ready = false;
        return;
    }
    // holds() comes first so that image() is called just for a picture the cache has. One already
    // uploaded costs nothing and passes even after the deadline.
    if (m_cache.holds(name) && m_textures.count(m_cache.image(name)->id()))
        return;
    // Uploading (and decoding, for a picture nobody decoded ahead) is what the time is for.
    if (SDL_GetPerformanceCounter() >= deadline) {
        // The time is checked before an upload and not during it, so one large picture can run
        // past the limit.
        ready = false;
        return;
    }
    // The result is not looked at: a picture that fails to load does not make the frame unready
    // and hold it back.
    pictureFor(name);
}

// --- the scene walk --------------------------------------------------------------------------

// The scene is listed before it is drawn so that nodes with a global z-order can be moved to
// their place in it.
void SdlRenderer::drawScene(const Node* scene, float alpha) {
    if (!scene)
        return;
    // A cross-fade draws two scenes in one frame, so the first one's items must go. Clearing keeps
    // the vector's storage for the next scene.
    m_drawList.clear();
    listInTreeOrder(scene, m_designToPixels, 1);
    sortByGlobalZOrder(m_drawList, [](const DrawItem& item) { return item.node; });
    for (const DrawItem& item : m_drawList)
        drawNode(item.node, item.toPixels, item.opacity, alpha);
}

// World transforms are composed on the way down, one multiplication per node, rather than
// each node walking up to the root.
void SdlRenderer::listInTreeOrder(const Node* node, const Affine& parentToPixels,
                                  float inheritedOpacity) {
    if (!node->isVisible())
        return;
    const Affine toPixels = parentToPixels * node->nodeToParentTransform();
    const float opacity = inheritedOpacity * float(node->opacity()) / 255.0f;
    // A node that does not cascade passes on 1, which cuts off its ancestors' opacity as well as
    // its own: a child at 255 under such a node at 128 is drawn in full.
    const float childOpacity = node->cascadesOpacity() ? opacity : 1.0f;
    const auto& children = node->children();
    size_t i = 0;
    // Children with a negative order go behind their parent, the others in front. The second loop
    // carries on from the same index, so this relies on the children being sorted by local order:
    // a -1 after a 0 would be listed in front.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        listInTreeOrder(children[i].get(), toPixels, childOpacity);
    m_drawList.push_back({node, toPixels, opacity});
    for (; i < children.size(); ++i)
        listInTreeOrder(children[i].get(), toPixels, childOpacity);
}

void SdlRenderer::drawNode(const Node* node, const Affine& toPixels, float opacity, float alpha) {
    const SDL_Color color = vertexColor(node->color(), opacity * alpha);
    // Tested after rounding to a byte, so an opacity of 0.001 counts as nothing. Returning here
    // also spares looking up the picture.
    if (color.a == 0)
        return;
    // The first matching kind draws the node. Any other kind draws nothing itself, while its
    // children have entries of their own in the list.
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        drawSprite(*sprite, toPixels, color);
    } else if (const auto* label = dynamic_cast<const Label*>(node)) {
        if (const Bitmap* bitmap = label->bitmap())
            if (SDL_Texture* texture = textureFor(*bitmap))
                addQuad(texture, {}, toPixels,
                        {0, 0, float(bitmap->width()), float(bitmap->height())}, {}, color);
    } else if (const auto* bar = dynamic_cast<const ProgressBar*>(node)) {
        drawProgressBar(*bar, toPixels, color);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(node)) {
        drawParticles(*particles, toPixels, color);
    }
}

void SdlRenderer::drawSprite(const Sprite& sprite, const Affine& toPixels, SDL_Color color) {
    if (!sprite.hasImage())
        return;
    const Picture picture = pictureFor(sprite.image());
    if (!picture.texture)
        return;
    // A flip has two parts: swapping the coordinates mirrors the pixels within the quad, and
    // coveredPart mirrors where the quad sits in the node.
    TexCoords uv;
    if (sprite.isFlippedX())
        std::swap(uv.u0, uv.u1);
    if (sprite.isFlippedY())
        std::swap(uv.v0, uv.v1);
    const Size size = sprite.contentSize();
    addQuad(picture.texture, {}, toPixels,
            coveredPart({0, 0, size.width, size.height}, picture.placement, sprite.isFlippedX(),
                        sprite.isFlippedY()),
            uv, color);
}

// The bar's local space is its image's, so the visible rectangle is also the part of the
// image to show; v runs downwards in the image, y upwards in the node.
void SdlRenderer::drawProgressBar(const ProgressBar& bar, const Affine& toPixels, SDL_Color color) {
    const Sprite* sprite = bar.sprite();
    if (!sprite || !sprite->hasImage())
        return;
    const Picture picture = pictureFor(sprite->image());
    const Size size = bar.contentSize();
    if (!picture.texture || size.width <= 0 || size.height <= 0)
        return;
    const Rect covered = coveredPart({0, 0, size.width, size.height}, picture.placement,
                                     sprite->isFlippedX(), sprite->isFlippedY());
    const Rect shown = overlap(bar.visibleRect(), covered);
    // Past this test the covered rectangle has a width and a height too, so the divisions below
    // cannot be by zero.
    if (shown.size.width <= 0 || shown.size.height <= 0)
        return;
    // With a picture covering 200 x 50 and a bar showing x 0 to 80 at full height, u runs from 0
    // to 0.4 and v from 0 to 1.
    TexCoords uv{(shown.minX() - covered.minX()) / covered.size.width,
                 1 - (shown.maxY() - covered.minY()) / covered.size.height,
                 (shown.maxX() - covered.minX()) / covered.size.width,
                 1 - (shown.minY() - covered.minY()) / covered.size.height};
    // Mirrored about the middle: 0 to 0.4 becomes 1 to 0.6, so the bar's left edge shows the right
    // end of the image.
    if (sprite->isFlippedX())
        uv = {1 - uv.u0, uv.v0, 1 - uv.u1, uv.v1};
    if (sprite->isFlippedY())
        uv = {uv.u0, 1 - uv.v0, uv.u1, 1 - uv.v1};
    const Color3B tint = sprite->color();
    // The colour passed in is the bar's, so the inner sprite's tint and opacity are multiplied in
    // here. The product is worked out in int and cut off: 200 * 128 / 255 gives 100, and 255
    // changes nothing.
    color.r = uint8_t(color.r * tint.r / 255);
    color.g = uint8_t(color.g * tint.g / 255);
    color.b = uint8_t(color.b * tint.b / 255);
    color.a = uint8_t(color.a * sprite->opacity() / 255);
    addQuad(picture.texture, {}, toPixels, shown, uv, color);
}

void SdlRenderer::drawParticles(const ParticleSystem& system, const Affine& toPixels,
                                SDL_Color color) {
    if (system.emitter().particleCount() == 0)
        return;
    const Picture picture = pictureFor(system.textureName());
    if (!picture.texture)
        return;
    const ParticleDefinition& definition = system.emitter().definition();
    // Keeps its default for the usual source-alpha pair and for factors sdlFactor cannot
    // translate.
    Blend blend;
    const auto source = sdlFactor(definition.blendSource);
    const auto destination = sdlFactor(definition.blendDestination);
    // This pair is SDL's own additive mode, so it needs no composed mode, which some SDL renderers
    // do not support.
    if (definition.blendSource == kBlendSourceAlpha && definition.blendDestination == kBlendOne) {
        blend = {SDL_BLENDMODE_ADD, SDL_BLENDMODE_ADD};
    } else if (source && destination &&
               !(definition.blendSource == kBlendSourceAlpha &&
                 definition.blendDestination == kBlendOneMinusSourceAlpha)) {
        // Alpha is kept as the usual blend keeps it, whatever the colour factors say.
        blend.mode = SDL_ComposeCustomBlendMode(
            *source, *destination, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // Used by flush when the renderer refuses the composed mode.
        blend.fallback = definition.isAdditive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }
    // The particle's own colour, tinted by the node's.
    const float tintR = color.r / 255.0f, tintG = color.g / 255.0f, tintB = color.b / 255.0f;
    const float nodeAlpha = color.a / 255.0f;
    for (const Particle& particle : system.emitter().particles()) {
        const float half = particle.size / 2;
        if (half <= 0)
            continue;
        const float radians = degreesToRadians(particle.rotation);
        const float cosine = std::cos(radians), sine = std::sin(radians);
        // The particle's square about its centre, turned clockwise, in the node's space.
        Affine local{cosine, -sine, sine, cosine, particle.position.x, particle.position.y};
        const SDL_Color tinted{toByte(particle.color.r * tintR), toByte(particle.color.g * tintG),
                               toByte(particle.color.b * tintB),
                               toByte(particle.color.a * nodeAlpha)};
        // Position, turn and colour are all worked into the vertices, so the particles of one
        // system share a texture and blend and can go out in a single draw call.
        addQuad(picture.texture, blend, toPixels * local,
                coveredPart({-half, -half, particle.size, particle.size}, picture.placement, false,
                            false),
                {}, tinted);
    }
}

// --- batching --------------------------------------------------------------------------------

void SdlRenderer::addQuad(SDL_Texture* texture, Blend blend, const Affine& toPixels,
                          const Rect& rect, TexCoords uv, SDL_Color color) {
    // Only neighbours in drawing order are joined; quads are not reordered to save calls, since
    // that would change what covers what.
    if (texture != m_batchTexture || !(blend == m_batchBlend)) {
        flush();
        m_batchTexture = texture;
        m_batchBlend = blend;
    }
    // Indices count from the start of the batch: the second quad has first 4 and adds 4, 5, 6 and
    // 4, 6, 7.
    const int first = int(m_vertices.size());
    // Top left, top right, bottom right, bottom left in the node's space, matching the coordinates
    // below, where v0 is the image's top row.
    const Vec2 corners[4] = {
        toPixels.apply({rect.minX(), rect.maxY()}), toPixels.apply({rect.maxX(), rect.maxY()}),
        toPixels.apply({rect.maxX(), rect.minY()}), toPixels.apply({rect.minX(), rect.minY()})};
    const SDL_FPoint coords[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    for (int k = 0; k < 4; ++k)
        m_vertices.push_back({{corners[k].x, corners[k].y}, color, coords[k]});
    for (int k : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(first + k);
    ++m_stats.quads;
}

void SdlRenderer::flush() {
    // Also covers the time before the first quad, when no batch has been started.
    if (m_indices.empty())
        return;
    // Set for each batch, because the same texture may be drawn with different blends.
    if (SDL_SetTextureBlendMode(m_batchTexture, m_batchBlend.mode) != 0)
        SDL_SetTextureBlendMode(m_batchTexture, m_batchBlend.fallback);
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), int(m_vertices.size()),
                       m_indices.data(), int(m_indices.size()));
    ++m_stats.drawCalls;
    // The batch's texture and blend are kept, so a following quad that matches them starts filling
    // again without another flush.
    m_vertices.clear();
    m_indices.clear();
}

} // namespace engine
