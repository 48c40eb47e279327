#pragma once

// Drawing a frame of what the director shows. The platform picks the backend at start-up:
// SdlRenderer draws into an SDL window (or an offscreen one for screenshots), NullRenderer
// draws nothing and serves headless logic tests.

#include "engine/director/Director.h"

#include <cstdint>

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws the frame the director shows now: the running scene, or both scenes of a
    // transition. The frame becomes visible with present().
    virtual void drawFrame(const Director& director) = 0;
    virtual void present() = 0;
    // The graphics device lost its textures (render targets reset, device reset); they are
    // uploaded again from the images in memory as they are drawn.
    virtual void handleDeviceReset() = 0;
};

// Draws nothing; counts the frames it was asked for.
class NullRenderer final : public Renderer {
public:
    void drawFrame(const Director&) override { ++m_framesDrawn; }
    void present() override {}
    void handleDeviceReset() override {}
    uint64_t framesDrawn() const { return m_framesDrawn; }

private:
    uint64_t m_framesDrawn = 0;
};

} // namespace engine
