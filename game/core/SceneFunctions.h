#pragma once

// Small helpers the building scenes and mini-games share.

#include "engine/scene/Sprite.h"

#include <string>

// Creates a sprite from an image, places and scales it, adds it to `parent` (which must not
// be null) at the z-order, and returns it.
engine::Sprite* createSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                             float scaleX, float scaleY, int zOrder);

// A design point scaled to the window the director reports, as every screen scales it: the
// layout is written for 1024 x 768 (768 x 1024 when the window stands upright), so this is the
// identity while the design resolution is in force.
engine::Vec2 scaledPoint(float x, float y);
inline engine::Vec2 scaledPoint(engine::Vec2 point) {
    return scaledPoint(point.x, point.y);
}

// The short tap of the building scenes and mini-games: "FruteTap.mp3" once.
void tapSound();

// Halts everything below `node` (timers, per-frame updates and actions of every descendant,
// depth first) and leaves the node itself running. The walk takes a snapshot of the children
// first, so children added or removed by it do not change what is visited.
void stopAllActionsOfChild(engine::Node* node);

// Every random choice of the game is engine::random(min, max) (engine/core/Random.h): the
// engine's one shared generator, which the game never seeds.
