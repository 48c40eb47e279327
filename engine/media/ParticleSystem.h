#pragma once

// A particle effect in the scene: a node that runs a ParticleEmitter made from a .plist file
// and draws its particles, each a square of the file's texture, at the node's place in the
// tree.
//
// The emitter sits at the node's origin: position, scale and rotation apply as to any node
// (scale 2 doubles the particles' sizes and the distances they fly). The node starts at the
// position the file gives (sourcePositionx/y); game code usually moves it.
//
// Position types: with Free, a particle stays where it was born in the world when the node
// moves afterwards (dust left behind); with Relative, live particles follow the node (sparkles
// on a dragged tool).
//
// The node advances its emitter in its per-frame update, so particles move only while the
// node is part of the running scene and not paused, on the same fixed steps as the game.
// stopSystem stops emission and lets the live particles finish; resetSystem removes them and
// emits again from the start. A missing or malformed file gives a system that draws nothing.

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class ParticleSystem : public Node {
public:
    static Ref<ParticleSystem> create(const std::string& plistFile,
                                      ParticlePositionType type = ParticlePositionType::Free,
                                      EmitterStart start = EmitterStart::Emitting);

    // A one-shot effect (a burst on a finished tool) removes itself from its parent once it
    // has emitted, stopped and its last particle has died, so bursts made again and again do
    // not pile up in the scene. Off by default: a system the game keeps and resets stays.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    void stopSystem() { m_emitter.stopEmission(); }
    void resetSystem() { m_emitter.resetEmission(); }
    // True while it emits (see ParticleEmitter::isActive).
    bool isActive() const { return m_emitter.isActive(); }

    const ParticleEmitter& emitter() const { return m_emitter; }
    // The particle file the system was made from.
    const std::string& plistFile() const { return m_plistFile; }
    // The image every particle shows, from the file's textureFileName.
    const std::string& textureName() const { return m_emitter.definition().textureFileName; }

    // The point the emitter works in for the node's current transform: particle positions
    // are offsets from it, drawn through the node's world transform (see the .cpp).
    Vec2 emitterSource() const;

    void onEnter() override;
    void update(float dt) override;

protected:
    ParticleSystem(std::string plistFile, std::shared_ptr<const ParticleDefinition> definition,
                   ParticlePositionType type, EmitterStart start);

private:
    std::string m_plistFile;
    ParticleEmitter m_emitter;
    bool m_autoRemoveOnFinish = false;
    bool m_hasEmitted = false; // since creation: a system made stopped waits for its reset
};

} // namespace engine
