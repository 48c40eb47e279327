/*
 * Turns a vehicle's design and its list of positions into a tree of sprites under a holder layer.
 * setUpTrucks makes the holder, the animations and the parts, then applies the z-order and anchor
 * changes; the lookups return what it stored, or null.
 */
#include "game/vehicles/PA_Trucks.h"

#include "game/vehicles/VehicleDesign.h"

engine::Ref<PA_Trucks> PA_Trucks::create() {
    return engine::Ref<PA_Trucks>(new PA_Trucks());
}

void PA_Trucks::setUpTrucks(int n, engine::Node* parent) {
    engine::Ref<engine::Layer> holder = engine::Layer::create();
    // The holder is created and shown for any number; only numbers with a slot are kept.
    if (hasSlot(n))
        m_holders[static_cast<size_t>(n)] = holder.get();
    (parent ? parent : this)->addChild(holder);

    const VehicleDesign* design = vehicleDesign(n);
    if (!design)
        return;
    const size_t slot = static_cast<size_t>(n);

    for (size_t i = 0; i < design->animations.size(); ++i) {
        const PartAnimationDesign& a = design->animations[i];
        engine::Ref<engine::Animation> animation =
            engine::Animation::create(a.frames, a.secondsPerFrame);
        // The first animation is kept per vehicle; a further one goes to a single member shared by
        // all vehicle numbers.
        if (i == 0)
            m_partAnimations[slot] = animation;
        else
            m_secondPartAnimation = animation;
    }

    const std::vector<engine::Vec2>& positions = vehiclePartPositions(n);
    auto& parts = m_parts[slot];
    for (size_t k = 0; k < design->parts.size(); ++k) {
        const VehiclePart& part = design->parts[k];
        engine::Ref<engine::Sprite> sprite = engine::Sprite::create(part.image);
        parts[k] = sprite.get();
        // A parent must come before its children in part order, as its sprite is looked up here:
        // vehicle 1's part 6 hangs from part 4, stored two rounds earlier.
        engine::Node* attachTo = part.parent == 0 ? static_cast<engine::Node*>(holder.get())
                                                  : parts[static_cast<size_t>(part.parent - 1)];
        // This z-order is provisional: vehicle 2's part 4 is added behind its parent at -1, then
        // raised to 1 by the adjustments below.
        attachTo->addChild(sprite, part.behind ? -1 : design->baseZOrder);
        // at() throws if the layout lists fewer positions than the design has parts.
        sprite->setPosition(positions.at(k));
    }

    for (const PartAdjustment& z : design->zOrders)
        parts[static_cast<size_t>(z.part - 1)]->setLocalZOrder(z.zOrder);
    for (const AnchorAdjustment& a : design->anchors)
        parts[static_cast<size_t>(a.part - 1)]->setAnchorPoint(a.anchor);
}

engine::Layer* PA_Trucks::holder(int n) const {
    return hasSlot(n) ? m_holders[static_cast<size_t>(n)] : nullptr;
}

engine::Sprite* PA_Trucks::part(int n, int k) const {
    if (!hasSlot(n) || k < 1 || k > kPartSlots)
        return nullptr;
    // Null for a part the vehicle lacks, such as part 6 of the five-part vehicle 3.
    return m_parts[static_cast<size_t>(n)][static_cast<size_t>(k - 1)];
}

engine::Animation* PA_Trucks::partAnimation(int n) const {
    return hasSlot(n) ? m_partAnimations[static_cast<size_t>(n)].get() : nullptr;
}

std::vector<std::string> PA_Trucks::partNames(int n) {
    std::vector<std::string> names;
    if (const VehicleDesign* design = vehicleDesign(n))
        for (const VehiclePart& part : design->parts)
            names.push_back(part.image);
    return names;
}

const std::vector<engine::Vec2>& PA_Trucks::partPositions(int n) {
    return vehiclePartPositions(n);
}
