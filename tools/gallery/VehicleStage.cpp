/*
 * Builds a posed vehicle on a stage node, measures it, and sets it into a scene ready to be drawn.
 * Measuring and drawing share one assembly routine, so the box is taken from the same sprites that
 * later appear. The order is vehicleBounds over all poses, frameFor on that box, then vehicleShot
 * once per pose with the same framing. Each call assembles the vehicle afresh, so one pose leaves
 * nothing behind for the next.
 */
#include "tools/gallery/VehicleStage.h"

#include "engine/media/Label.h"
#include "engine/scene/Sprite.h"
#include "game/vehicles/PA_Trucks.h"
#include "game/vehicles/VehicleDesign.h"

#include <algorithm>

namespace {

// Kept free on both sides, so it is subtracted twice from the width and from the height.
constexpr float kMargin = 30;

// The part pointers are borrowed from the tree under the stage and hold only while that tree
// lives. Part k is at index k - 1.
struct Assembly {
    engine::Ref<PA_Trucks> trucks;
    engine::Ref<engine::Node> stage; // carries the holder; the framing moves and scales it
    std::vector<engine::Sprite*> parts;
};

// Vehicle n as the game builds it, on a stage node at the origin, then posed.
Assembly assemble(int n, const VehiclePose& pose) {
    Assembly a{PA_Trucks::create(), engine::Node::create(), {}};
    a.stage->addChild(a.trucks);
    // Passing the stage as parent puts the holder under it, so moving or scaling the stage carries
    // the whole vehicle.
    a.trucks->setUpTrucks(n, a.stage.get());
    const VehicleDesign* design = vehicleDesign(n);
    // A number without a design gives no parts; a pose that names a part would then make at()
    // throw.
    const size_t count = design ? design->parts.size() : 0;
    for (size_t k = 1; k <= count; ++k)
        a.parts.push_back(a.trucks->part(n, static_cast<int>(k)));
    for (const PartPose& p : pose.parts) {
        engine::Sprite* part = a.parts.at(static_cast<size_t>(p.part - 1));
        // Rotation and scale replace the part's values, so an entry's defaults write 0 and 1. The
        // offset is added to the assembled position instead: {0, -20} shifts the part by 20 from
        // where it rests.
        part->setRotation(p.rotation);
        part->setScaleX(p.scale.x);
        part->setScaleY(p.scale.y);
        part->setPosition(part->position() + p.offset);
        if (!p.image.empty())
            part->setImage(p.image);
    }
    for (const AddedImage& added : pose.added) {
        engine::Ref<engine::Sprite> sprite = engine::Sprite::create(added.image);
        sprite->setAnchorPoint(added.anchor);
        sprite->setPosition(added.position);
        // Attached to the part, not the stage, so the image follows the part's pose: the log on
        // part 4 of vehicle 1 turns with its -20 degrees.
        a.parts.at(static_cast<size_t>(added.part - 1))->addChild(sprite, added.zOrder);
    }
    return a;
}

// Every sprite under the node, the node included.
void collectSprites(engine::Node* node, std::vector<engine::Sprite*>& sprites) {
    // A node that is no sprite, such as the holder, is left out, but its children are still
    // visited.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprites.push_back(sprite);
    for (const engine::Ref<engine::Node>& child : node->children())
        collectSprites(child.get(), sprites);
}

// The smallest box around both: {0, 0, 10, 10} and {5, -5, 10, 10} give {0, -5, 15, 15}.
engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

engine::Rect vehicleBounds(int n, const std::vector<VehiclePose>& poses) {
    engine::Rect bounds;
    // Makes the first box replace the starting rectangle, which would otherwise be merged in as if
    // it were a part.
    bool first = true;
    for (const VehiclePose& pose : poses) {
        Assembly a = assemble(n, pose);
        std::vector<engine::Sprite*> sprites;
        collectSprites(a.stage.get(), sprites);
        for (engine::Sprite* sprite : sprites) {
            const engine::Size size = sprite->contentSize();
            // A sprite without an area would add a mere point or line to the box.
            if (size.width <= 0 || size.height <= 0)
                continue;
            // The stage has no parent and is not yet framed, so world space here is the stage's
            // own space, the one frameFor expects.
            const engine::Rect box =
                sprite->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
            bounds = first ? box : unite(bounds, box);
            first = false;
        }
    }
    return bounds;
}

// For a box of 2440 by 708 at the origin and a picture of 1280 by 768, the scales are 1220 / 2440
// = 0.5 and 708 / 708 = 1, so 0.5 wins. The position becomes (640 - 610, 384 - 177) = (30, 207),
// which leaves exactly the margin at the left. The picture must be larger than 60 each way for a
// positive scale.
Framing frameFor(const engine::Rect& bounds, engine::Size size) {
    if (bounds.size.width <= 0 || bounds.size.height <= 0)
        return {};
    const float scale = std::min({1.0f, (size.width - 2 * kMargin) / bounds.size.width,
                                  (size.height - 2 * kMargin) / bounds.size.height});
    const engine::Vec2 centre{bounds.midX(), bounds.midY()};
    return {engine::Vec2{size.width / 2, size.height / 2} - centre * scale, scale};
}

VehicleShot vehicleShot(int n, const VehiclePose& pose, const Framing& framing,
                        const std::string& backdrop, bool numbers) {
    VehicleShot shot{engine::Scene::create(), {}};
    // The framing has to be computed for this same size, or the vehicle lands off centre.
    const engine::Size screen = shot.scene->contentSize();

    engine::Ref<engine::Sprite> back = engine::Sprite::create(backdrop);
    // Stretching divides by the image's size, so it is done only when there is an image.
    if (back->hasImage()) {
        back->setPosition({screen.width / 2, screen.height / 2});
        back->setScaleX(screen.width / back->contentSize().width);
        back->setScaleY(screen.height / back->contentSize().height);
    }
    shot.scene->addChild(back, -1);

    Assembly a = assemble(n, pose);
    a.stage->setPosition(framing.position);
    a.stage->setScale(framing.scale);
    shot.scene->addChild(a.stage);

    std::vector<engine::Sprite*> sprites;
    // Starts at the stage, so added images are checked too, while the backdrop is not reported as
    // missing.
    collectSprites(a.stage.get(), sprites);
    // The search keeps the list free of repeats: two wheels with the same absent image are named
    // once.
    for (engine::Sprite* sprite : sprites)
        if (!sprite->hasImage() && std::find(shot.missingImages.begin(), shot.missingImages.end(),
                                             sprite->image()) == shot.missingImages.end())
            shot.missingImages.push_back(sprite->image());

    if (numbers) {
        for (size_t k = 0; k < a.parts.size(); ++k) {
            engine::Sprite* part = a.parts[k];
            const engine::Size size = part->contentSize();
            const engine::Vec2 anchor = part->anchorPoint();
            // Needs the stage framed and in the scene first. An anchor of {0, 1} on a 100 by 40
            // part is the local point (0, 40), converted to where it appears in the picture.
            const engine::Vec2 at =
                part->convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
            engine::Ref<engine::Label> label =
                engine::Label::create(std::to_string(k + 1), "arial.ttf", 22);
            label->setTextColor({255, 255, 255, 255});
            label->setOutline({40, 30, 28, 255}, 3);
            label->setPosition(at);
            // Added to the scene and not to the part, so the digits stay upright and the same size
            // whatever the pose or framing.
            shot.scene->addChild(label, 10);
        }
    }
    return shot;
}
