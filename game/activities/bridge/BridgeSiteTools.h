#pragma once

// Small helpers the bridge's sub-views share for the tools the child drags over the site.

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/activities/common/Feedback.h"

namespace bridge_site {

// The action tag of a tool's waiting pulse, so it can be stopped alone.
constexpr int kPulseTag = 3102;

// The concrete mixer's vehicle number: it pours the foundations and, later, the deck.
constexpr int kMixer = 10;
// Where the pictures of the deck's road stand on the site: its concrete, its surface, its
// lines and its railing.
constexpr engine::Vec2 kRoad{1152, 262};

// The lip of the mixer's chute, in the chute's (part 5's) own space: the concrete leaves here.
constexpr engine::Vec2 kChuteLip{14, 10};

// Whether the bounding boxes of two nodes of one parent overlap.
inline bool touches(const engine::Node* a, const engine::Node* b) {
    return a->boundingBox().intersects(b->boundingBox());
}

// A waiting tool pulses forever between `scale` and 1, half a second each way.
inline void pulseTool(engine::Sprite* tool, float scale = 1.1f) {
    engine::Ref<engine::Action> pulse = pulseForever(scale);
    pulse->setTag(kPulseTag);
    tool->runAction(pulse);
}

// A spot that waits for its thing pulses forever between two greys, half a second each; the
// pulse stops alone by its tag once the thing is there.
inline void greyPulseForever(engine::Sprite* spot, uint8_t darker, uint8_t lighter) {
    engine::Ref<engine::Action> pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::TintTo::create(0.5, {darker, darker, darker}),
                                  engine::TintTo::create(0.5, {lighter, lighter, lighter})}));
    pulse->setTag(kPulseTag);
    spot->runAction(pulse);
}

} // namespace bridge_site
