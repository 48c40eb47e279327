/*
 * Plays the guidance hints on a few sprites that the layer owns and reuses, each hint being an
 * action sequence on the sprite concerned. Every hand hint first passes its points through
 * handPointInView, then places the hand at once and leaves the delay to the sequence. OneWayMove
 * and TapEffect add their sequence to whatever the hand is already running, so HideHand has to
 * come first when another hint may still be active; Blink clears the hand itself. Particle bursts
 * are separate children, timed by actions on the layer.
 */
#include "game/guidance/Hand_Indication.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"

#include <algorithm>

using namespace engine;

namespace {

Sprite* addParked(Layer* layer, const char* image) {
    Ref<Sprite> sprite = Sprite::create(image);
    sprite->setPosition(Hand_Indication::kParkPosition);
    layer->addChild(sprite);
    // The local reference ends here; the raw pointer stays good because the layer keeps its child
    // alive.
    return sprite.get();
}

// Instant changes inside a sequence.
Ref<Action> opacityAtOnce(uint8_t opacity) {
    // Zero duration makes this a step that takes effect in its turn, whereas setOpacity would act
    // before the sequence's delay.
    return FadeTo::create(0, opacity);
}
Ref<Action> park() {
    return Place::create(Hand_Indication::kParkPosition);
}

// How far a span [low, high] must move to lie inside [min, max]; centred when it cannot fit.
float shiftInto(float low, float high, float min, float max) {
    // Span 100..1000 in 12..788 is too wide (900 > 776), so it moves by (800 - 1100) / 2 = -150 to
    // -50..850, centred on 400.
    if (high - low > max - min)
        return (min + max - low - high) / 2;
    // The span fits from here on, so correcting one end cannot push the other out: -20..60 with
    // min 12 moves by 32 to 12..92.
    if (low < min)
        return min - low;
    if (high > max)
        return max - high;
    return 0;
}

} // namespace

Ref<Hand_Indication> Hand_Indication::create() {
    return Ref<Hand_Indication>(new Hand_Indication());
}

Hand_Indication::Hand_Indication() {
    m_hand = addParked(this, "Hand_Indication.png");
    m_hand->setAnchorPoint({0.3f, 1.0f}); // the fingertip
    m_hand->setScale(0);
    m_hand->setOpacity(0);

    m_firstRing = addParked(this, "Round_indication.png");
    m_firstRing->setOpacity(0);

    m_secondRing = addParked(this, "Round_indication.png");
    // Unlike the first ring, this one also starts at scale 0, so showing it takes a scale as well
    // as a position and an opacity.
    m_secondRing->setScale(0);
    m_secondRing->setOpacity(0);

    m_arrow = addParked(this, "arrow.png");
    // The arrow is hidden by visibility, not opacity, so whoever shows it must call
    // setVisible(true); HideArrow undoes that.
    m_arrow->setVisible(false);
    m_arrow->setAnchorPoint({0.1f, 0.5f});
}

// Measures a throwaway sprite instead of the real hand, which may be in the middle of an action,
// and corrects the two axes independently.
Vec2 Hand_Indication::handPointInView(Vec2 at, float scale, int angle) const {
    // The window in this layer's space: owners squeeze and scale the layers above it.
    const Size window = Director::instance().winSize();
    const Vec2 corner1 = convertToNodeSpace({0, 0});
    const Vec2 corner2 = convertToNodeSpace({window.width, window.height});
    // min and max keep the edges in order even if a parent flips an axis. The margin is added
    // after the conversion, so it is in this layer's units: under a parent scale of 0.5 it covers
    // 6 window points.
    const float minX = std::min(corner1.x, corner2.x) + kViewMargin;
    const float maxX = std::max(corner1.x, corner2.x) - kViewMargin;
    const float minY = std::min(corner1.y, corner2.y) + kViewMargin;
    const float maxY = std::max(corner1.y, corner2.y) - kViewMargin;

    // The hand's box as it would be drawn there (rotation and scale move it off the anchor).
    Ref<Sprite> probe = Sprite::create("Hand_Indication.png");
    // The probe must match the hand in image and anchor, or the measured box would not be the one
    // drawn.
    probe->setAnchorPoint(m_hand->anchorPoint());
    probe->setScale(scale);
    probe->setRotation(static_cast<float>(angle));
    probe->setPosition(at);
    const Rect box = probe->boundingBox();
    // Moving a sprite shifts its box by the same amount, so the correction found for the box
    // applies directly to the anchor.
    return at + Vec2{shiftInto(box.minX(), box.maxX(), minX, maxX),
                     shiftInto(box.minY(), box.maxY(), minY, maxY)};
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int angle, float delay, float scale,
                                 int repeat) {
    // Both ends are fitted with the same angle and scale. The allowed anchor points form a
    // rectangle, so the straight slide between two of them stays inside the margin too.
    from = handPointInView(from, scale, angle);
    to = handPointInView(to, scale, angle);
    m_hand->setPosition(from);
    m_hand->setRotation(static_cast<float>(angle));
    m_hand->setScale(scale);
    // MoveTo aims at an absolute point, so without the closing Place the second round would start
    // at the target and not move. A round lasts 1.5 s: delay 1 and repeat 3 end after 5.5 s.
    Ref<Action> slide = Sequence::create(
        {opacityAtOnce(255), MoveTo::create(1.0, to), FadeTo::create(0.5, 0), Place::create(from)});
    m_hand->runAction(Sequence::create({DelayTime::create(delay),
                                        Repeat::create(slide, static_cast<unsigned>(repeat)),
                                        opacityAtOnce(0), park()}));
}

void Hand_Indication::Blink(Vec2 at, int angle, float delay, float scale, int repeat) {
    at = handPointInView(at, scale, angle);
    // Must precede the new setup: a sequence left running could still move, fade or park the hand
    // during the blink.
    m_hand->stopAllActions();
    m_hand->setPosition(at);
    m_hand->setRotation(static_cast<float>(angle));
    m_hand->setScale(scale);
    Ref<Action> blink = Sequence::create({FadeTo::create(0.5, 255), FadeTo::create(0.5, 0)});
    m_hand->runAction(Sequence::create({DelayTime::create(delay),
                                        Repeat::create(blink, static_cast<unsigned>(repeat)),
                                        opacityAtOnce(0), park()}));
}

void Hand_Indication::TapEffect(Vec2 at, float delay, float scale, int repeat, int angle) {
    at = handPointInView(at, scale, angle);
    m_hand->setPosition(at);
    // The hand is already at its spot, so it is kept transparent until the delay has passed.
    m_hand->setOpacity(0);
    m_hand->setRotation(static_cast<float>(angle));
    // Both scales are absolute, so rounds do not drift: scale 1 goes to 0.9 and back to 1 each
    // time.
    Ref<Action> tap =
        Sequence::create({ScaleTo::create(0.3, scale - 0.1f), ScaleTo::create(0.3, scale)});
    m_hand->runAction(Sequence::create({DelayTime::create(delay), opacityAtOnce(255),
                                        Repeat::create(tap, static_cast<unsigned>(repeat))}));
}

void Hand_Indication::HideHand() {
    // Stopping comes first, since a running sequence would show or move the hand again on a later
    // step.
    m_hand->stopAllActions();
    m_hand->setOpacity(0);
    m_hand->setPosition(kParkPosition);
}

void Hand_Indication::HideRound1() {
    m_firstRing->stopAllActions();
    m_firstRing->setOpacity(0);
    m_firstRing->setPosition(kParkPosition);
}

void Hand_Indication::HideArrow() {
    m_arrow->stopAllActions();
    m_arrow->setVisible(false);
    m_arrow->setPosition(kParkPosition);
}

void Hand_Indication::Particle(Vec2 at, float delay, bool celebrate) {
    const char* file = "toolComplete.plist";
    if (celebrate)
        file = randomStarShower();
    Ref<ParticleSystem> system = ParticleSystem::create(file);
    system->setScale(1);
    system->setPosition(at);
    // Holds the emitter back until resetSystem starts it after the delay.
    system->stopSystem();
    system->setAutoRemoveOnFinish(true);
    addChild(system, 0);
    (celebrate ? m_celebrationParticle : m_toolParticle) = system;

    const char* sound = celebrate ? "ending particle.mp3" : "tool_particle.mp3";
    // Each call restarts the system it made, so overlapping calls each get their burst.
    runAction(Sequence::create({DelayTime::create(delay), CallFunc::create([system, sound] {
                                    system->resetSystem();
                                    audio().playEffect(sound);
                                })}));
}

const char* randomStarShower() {
    return random(1, 2) == 1 ? "Pfallingstar2.plist" : "fallingstar.plist";
}

const char* randomPraiseVoice() {
    static const char* const praise[] = {
        "amazing.mp3",
        "awesome.mp3",
        "beautiful.mp3",
        "excellent.mp3",
        "fantastic.mp3",
        "great.mp3",
        "panel_come.mp3",
        "perfect.mp3",
        "welldone.mp3",
        "wonderful.mp3",
        "you_are_very_telented.mp3",
        "you_have_got_skills.mp3",
    };
    // Maps 1..12 to index 0..11, so a draw of 7 plays "panel_come.mp3". The 12 is written by hand
    // and must change with the list.
    return praise[random(1, 12) - 1];
}

void Hand_Indication::appriciation() {
    audio().playEffect(randomPraiseVoice());
}

void Hand_Indication::TapSound() {
    audio().playEffect("tap button.mp3");
}
