#pragma once

// The renderer on an SDL_Renderer (OpenGL where present, SDL's software renderer otherwise).
//
// Every visible node of the scene is drawn in the scene's drawing order (DrawOrder.h): by
// global z-order, and in tree order among equals (for each node, its children with a negative
// z-order first, then the node, then its other children). Sprites, labels and progress bars
// are textured quads, particles one quad each, all through SDL_RenderGeometry with the node's
// full world transform (rotation, non-uniform scale and flips compose). The node's tint and
// opacity are the vertex colour; a node's opacity multiplies into its children's only where it
// cascades opacity. Consecutive quads of one texture and blend mode share one draw call. The
// design resolution is stretched to the output on both axes (exact fit).
//
// Transitions: a fade shows the outgoing scene under a colour overlay rising to opaque over
// the first half, then the incoming scene under the overlay falling back to clear. A
// cross-fade draws the outgoing scene, then the incoming scene into a target texture cleared
// to opaque black, and lays that over the outgoing one with alpha = progress: the two whole
// frames mix, so sprites of the incoming scene do not show through one another on the way.
// Where target textures are unsupported the incoming scene is drawn directly with its vertex
// alpha scaled by the progress. The target lives only while a cross-fade runs.
//
// Pictures: a quad covers only the part of its picture that the cache kept pixels for
// (Bitmap::placement), so the empty margins cut from a picture are neither stored nor drawn.
//
// Textures: a bitmap is uploaded the first time it is drawn (or prepared, see prepareFrame)
// and released when it is destroyed (the texture cache dropped it, a label re-rendered its
// text). Once a picture of the texture cache is uploaded its pixels in memory are released:
// the device copy is the one kept. After a device reset the cache drops those pictures and
// every texture is uploaded again as it is drawn, from bitmaps in memory or decoded anew.

#include "engine/media/Bitmap.h"
#include "engine/media/TextureCache.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <unordered_map>
#include <vector>

namespace engine {

class Label;
class ParticleSystem;
class ProgressBar;
class Sprite;

class SdlRenderer final : public Renderer, private BitmapObserver {
public:
    // Draws through `renderer` images from `textures`; both must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, TextureCache& textures);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawFrame(const Director& director) override;
    void present() override;
    void handleDeviceReset() override;

    // Gets the next frame ready without drawing it: uploads the pictures it will show that
    // are decoded and not uploaded yet, for at most `uploadMilliseconds` of work. True when
    // every picture it shows is uploaded; false while one is still being decoded or the time
    // ran out, so that the caller can keep the last frame on screen for now rather than wait.
    bool prepareFrame(const Director& director, double uploadMilliseconds);

    // The frame drawn last, read back from the output: call it between drawFrame and present.
    // Null when the device cannot read back.
    Ref<Bitmap> readFrame() const;

    struct FrameStats {
        int drawCalls = 0; // SDL_RenderGeometry calls
        int quads = 0;
    };
    const FrameStats& lastFrameStats() const { return m_stats; }
    // Device textures alive now (the cross-fade's target included), and uploads since
    // creation.
    size_t textureCount() const { return m_textures.size() + (m_target ? 1 : 0); }
    uint64_t textureUploads() const { return m_uploads; }

private:
    struct Blend {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        // What to use where the device cannot do `mode` (custom modes on the software
        // renderer).
        SDL_BlendMode fallback = SDL_BLENDMODE_BLEND;
        bool operator==(const Blend&) const = default;
    };
    // Texture coordinates of a quad's corners: u left to right, v top to bottom.
    struct TexCoords {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    void bitmapDestroyed(uint64_t id) override;

    // A node to draw, with what it inherits from the tree.
    struct DrawItem {
        const Node* node;
        Affine toPixels;
        float opacity;
    };

    void drawScene(const Node* scene, float alpha);
    void listInTreeOrder(const Node* node, const Affine& parentToPixels, float inheritedOpacity);
    void drawNode(const Node* node, const Affine& toPixels, float opacity, float alpha);
    void drawSprite(const Sprite& sprite, const Affine& toPixels, SDL_Color color);
    void drawProgressBar(const ProgressBar& bar, const Affine& toPixels, SDL_Color color);
    void drawParticles(const ParticleSystem& system, const Affine& toPixels, SDL_Color color);
    void drawCrossFade(const Node* outgoing, const Node* incoming, double progress);
    void drawOverlay(Color3B color, double strength);

    // Walks what drawScene would draw, uploading as prepareFrame does.
    void prepare(const Node* node, uint64_t deadline, bool& ready);
    void prepareImage(const std::string& name, uint64_t deadline, bool& ready);
    // A texture-cache picture on the device (uploaded now if need be; null when there is
    // nothing to draw) and where its pixels sit in the picture.
    struct Picture {
        SDL_Texture* texture = nullptr;
        Bitmap::Placement placement;
    };
    Picture pictureFor(const std::string& name);
    SDL_Texture* textureFor(const Bitmap& bitmap);
    SDL_Texture* crossFadeTarget();
    // Adds the quad of `rect` (in the space `toPixels` maps from) to the batch.
    void addQuad(SDL_Texture* texture, Blend blend, const Affine& toPixels, const Rect& rect,
                 TexCoords uv, SDL_Color color);
    void flush();

    SDL_Renderer* m_renderer;
    TextureCache& m_cache;
    std::unordered_map<uint64_t, SDL_Texture*> m_textures;
    uint64_t m_uploads = 0;
    SDL_Texture* m_target = nullptr;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    Affine m_designToPixels;

    // The scene being drawn; kept so that its capacity carries over from frame to frame.
    std::vector<DrawItem> m_drawList;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    Blend m_batchBlend;

    FrameStats m_stats;
};

} // namespace engine
