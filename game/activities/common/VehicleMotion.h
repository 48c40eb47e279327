#pragma once

// How the scenes move a vehicle's parts while it drives: wheels or tracks that spin, a part
// that runs the vehicle's own animation, and the drive-in that stops them on arrival.
//
// The actions carry `tag` so that a scene can stop them alone (engine::Action::kNoTag for
// actions a scene stops with all the others of the part).

#include "engine/actions/Animate.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <functional>
#include <vector>

// Turns `node` forever by `degrees` every `period` seconds.
void spinForever(engine::Node* node, double period, float degrees = 360,
                 int tag = engine::Action::kNoTag);
// Runs `animation` forever on `node`; does nothing without an animation (a vehicle that has
// none).
void animateForever(engine::Node* node, engine::Animation* animation,
                    int tag = engine::Action::kNoTag);

// The drive-in: `root` moves to `to` in `seconds`; on arrival the actions tagged `movingTag`
// stop on every node of `movingParts`, then `arrived` runs.
void driveIn(engine::Node* root, engine::Vec2 to, double seconds,
             std::vector<engine::Node*> movingParts, int movingTag, std::function<void()> arrived);
