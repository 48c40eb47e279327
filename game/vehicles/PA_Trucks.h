#pragma once

// A construction vehicle assembled from part images (body, wheels, tracks, boom, arm,
// bucket...) so that scenes can move, rotate and animate the parts. setUpTrucks(n) builds
// vehicle n (1 to 16) inside a holder layer; the owner moves the holder to move the whole
// vehicle and drives the parts through part(n, k).

#include "engine/actions/Animate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <string>
#include <vector>

class PA_Trucks : public engine::Layer {
public:
    // Room for this many vehicle numbers (0 to 49); numbers 1 to 16 have parts.
    static constexpr int kVehicleSlots = 50;
    static constexpr int kPartSlots = 50;

    static engine::Ref<PA_Trucks> create();

    // Builds vehicle n: a new holder layer added to `parent` (or to this layer when parent is
    // null), then its parts. A number outside 1-16 gets an empty holder.
    void setUpTrucks(int n, engine::Node* parent);

    // The holder of vehicle n, or null when it has not been set up (or n has no slot).
    engine::Layer* holder(int n) const;
    // Part k (counted from 1) of vehicle n, or null.
    engine::Sprite* part(int n, int k) const;
    // The two-frame animation of vehicle n's moving part, or null when it has none.
    engine::Animation* partAnimation(int n) const;
    // Vehicle 7's second two-frame animation, or null.
    engine::Animation* secondPartAnimation() const { return m_secondPartAnimation.get(); }

    // The images of vehicle n's parts and where they sit, in part order; empty for a number
    // outside 1-16.
    static std::vector<std::string> partNames(int n);
    static const std::vector<engine::Vec2>& partPositions(int n);

protected:
    PA_Trucks() = default;

private:
    static bool hasSlot(int n) { return n >= 0 && n < kVehicleSlots; }

    std::array<engine::Layer*, kVehicleSlots> m_holders{};
    std::array<std::array<engine::Sprite*, kPartSlots>, kVehicleSlots> m_parts{};
    // Owned here and released with the object.
    std::array<engine::Ref<engine::Animation>, kVehicleSlots> m_partAnimations;
    engine::Ref<engine::Animation> m_secondPartAnimation;
};
