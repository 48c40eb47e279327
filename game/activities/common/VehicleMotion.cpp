/*
 * Starts endless actions under a tag and stops them by that tag on arrival, so passing one tag to
 * the starters and to driveIn halts the moving parts together.
 */
#include "game/activities/common/VehicleMotion.h"

#include "engine/actions/Actions.h"

using namespace engine;

void spinForever(Node* node, double period, float degrees, int tag) {
    Ref<Action> spin = RepeatForever::create(RotateBy::create(period, degrees));
    spin->setTag(tag);
    node->runAction(spin);
}

void animateForever(Node* node, Animation* animation, int tag) {
    if (!animation)
        return;
    Ref<Action> running = RepeatForever::create(Animate::create(Ref<Animation>(animation)));
    running->setTag(tag);
    node->runAction(running);
}

void driveIn(Node* root, Vec2 to, double seconds, std::vector<Node*> movingParts, int movingTag,
             std::function<void()> arrived) {
    root->runAction(Sequence::create(
        {MoveTo::create(seconds, to), CallFunc::create([parts = std::move(movingParts), movingTag,
                                                        arrived = std::move(arrived)] {
             // The call-back runs after MoveTo ends, and the loop comes before arrived, so actions
             // that arrived starts under the same tag are not stopped here.
             for (Node* part : parts)
                 part->stopAllActionsByTag(movingTag);
             if (arrived)
                 arrived();
         })}));
}
