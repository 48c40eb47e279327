#include "engine/media/ParticleSystem.h"

#include "engine/scene/Sprite.h"

namespace engine {

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistFile, ParticlePositionType type,
                                           EmitterStart start) {
    return Ref<ParticleSystem>(
        new ParticleSystem(plistFile, sharedParticleDefinition(plistFile), type, start));
}

ParticleSystem::ParticleSystem(std::string plistFile,
                               std::shared_ptr<const ParticleDefinition> definition,
                               ParticlePositionType type, EmitterStart start)
    : m_plistFile(std::move(plistFile)), m_emitter(std::move(definition), type, start) {
    setPosition(m_emitter.definition().sourcePosition);
    // Decoding the texture now keeps the first frame of the effect from waiting for it.
    if (ImageSizeProvider* images = imageSizeProvider(); images && !textureName().empty())
        images->imageSize(textureName());
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Again on every entry: removing a node with cleanup unschedules its update.
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    m_emitter.update(dt, emitterSource());
    if (m_emitter.isActive())
        m_hasEmitted = true;
    // Last: removing the node may destroy it.
    if (m_autoRemoveOnFinish && m_hasEmitted && !m_emitter.isActive() &&
        m_emitter.particleCount() == 0)
        removeFromParent();
}

// The renderer draws a particle at W(offset), W being the node's world transform: scaled and
// rotated with the node. For a Free particle to stay put in the world while the node only
// moves, the emitter's space must be the world measured in the node's own axes and units:
// the source passed is L⁻¹·o, where o = W(0, 0) is the node's origin in the world and L the
// linear part of W. A particle born at L⁻¹·o₁ and still there is reported at offset
// L⁻¹·(o₁ − o₂) once the node has moved to o₂, and W maps that offset back to o₁.
Vec2 ParticleSystem::emitterSource() const {
    const Affine world = nodeToWorldTransform();
    if (!world.invertible())
        return {world.tx, world.ty};
    Affine linear = world;
    linear.tx = linear.ty = 0;
    return linear.inverse().apply({world.tx, world.ty});
}

} // namespace engine
