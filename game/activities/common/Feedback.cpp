/*
 * Gives the child feedback through particles, sounds and a moving hand. The particle systems are
 * made once, stopped, and restarted for each use, so playing praise creates no nodes. The pointers
 * kept here do not own anything: the parent node holds each particle system, so a burst must not
 * outlive its parents.
 */
#include "game/activities/common/Feedback.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "game/guidance/Hand_Indication.h"

using namespace engine;

ParticleSystem* addStoppedParticle(Node* parent, const std::string& file, Vec2 at, int zOrder) {
    Ref<ParticleSystem> particle =
        ParticleSystem::create(file, ParticlePositionType::Free, EmitterStart::Stopped);
    particle->setPosition(at);
    parent->addChild(particle, zOrder);
    return particle.get();
}

PraiseBurst::PraiseBurst(Node* sparkleParent, const std::vector<std::string>& sparkleFiles,
                         Node* starParent, int zOrder) {
    for (const std::string& file : sparkleFiles)
        m_sparkles.push_back(addStoppedParticle(sparkleParent, file, kParkedOffScreen, zOrder));
    m_fallingStars = addStoppedParticle(starParent, randomStarShower(), {512, 500}, zOrder);
}

void PraiseBurst::play(Vec2 at, bool isFinal) {
    if (isFinal) {
        audio().playEffect("ending particle.mp3");
        m_fallingStars->resetSystem();
        return;
    }
    // This branch needs at least one sparkle file, since with none index 0 lies outside the list.
    audio().playEffect("tool_particle.mp3");
    // A single sparkle takes no draw, so the voices that follow stay those of a seeded run.
    const size_t n = m_sparkles.size() > 1
                         ? static_cast<size_t>(random(0, static_cast<int>(m_sparkles.size()) - 1))
                         : 0;
    ParticleSystem* sparkle = m_sparkles[n];
    sparkle->setPosition(at);
    sparkle->resetSystem();
    audio().playEffect(randomPraiseVoice());
}

Ref<Action> pulseForever(float scale) {
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5, scale), ScaleTo::create(0.5, 1.0f)}));
}

void DragHint::show(Vec2 from, Vec2 to) {
    m_hand->stopAllActions();
    m_hand->setPosition(from);
    m_hand->setRotation(0);
    m_hand->setVisible(true);
    // RotateBy is relative, so the hand is set upright after each pass; otherwise the second slide
    // would end at -90 degrees instead of -45.
    m_hand->runAction(RepeatForever::create(Sequence::create({
        Spawn::create({MoveTo::create(1.5, to), RotateBy::create(1.5, -45)}),
        Place::create(from),
        CallFunc::create([hand = m_hand] { hand->setRotation(0); }),
    })));
}

// The hand stays visible but far away. Its loop must be stopped too, or the next Place would bring
// it back.
void DragHint::hide() {
    m_hand->setRotation(0);
    m_hand->stopAllActions();
    m_hand->setPosition(kParkedOffScreen);
}
