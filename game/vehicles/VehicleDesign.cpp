/*
 * Builds the table of vehicle designs once and hands out pointers into it. Each entry starts as a
 * flat list of parts, which attach then links into joints; z-orders, anchors and animations
 * follow. Part numbers are places in that list and can differ from the image numbers.
 */
#include "game/vehicles/VehicleDesign.h"

#include "game/core/AssetNames.h"

#include <array>

namespace {

using Parts = std::vector<VehiclePart>;

std::string image(int vehicle, int number) {
    return assetName("PA_Truck%d_%d.png", vehicle, number);
}

// Parts 1..count named after their number, all on the holder.
Parts numberedParts(int vehicle, int count) {
    Parts parts;
    for (int k = 1; k <= count; ++k)
        parts.push_back({image(vehicle, k), 0, false});
    return parts;
}

// Parts named by image number, in order, all on the holder.
Parts partsFromImages(int vehicle, std::initializer_list<int> imageNumbers) {
    // An image may repeat: {1, 2, 3, 4, 4} gives five parts, of which parts 4 and 5 show the same
    // image.
    Parts parts;
    for (int number : imageNumbers)
        parts.push_back({image(vehicle, number), 0, false});
    return parts;
}

// Takes part numbers, not image numbers, and does not check them, so the list must be filled
// first. Give a parent a lower number than its children, because setUpTrucks creates the parts in
// order.
void attach(Parts& parts, std::initializer_list<int> children, int parent, bool behind) {
    for (int child : children) {
        parts[child - 1].parent = parent;
        parts[child - 1].behind = behind;
    }
}

PartAnimationDesign animation(int vehicle, int first, int second, float seconds = 0.5f) {
    return {{image(vehicle, first), image(vehicle, second)}, seconds};
}

std::array<VehicleDesign, 17> buildDesigns() {
    std::array<VehicleDesign, 17> d;

    d[1].parts = numberedParts(1, 7);
    // Part 4 hangs from part 3 and part 6 from part 4, so turning part 3 carries both along.
    attach(d[1].parts, {4}, 3, true);
    attach(d[1].parts, {6}, 4, false);
    d[1].zOrders = {{1, 1}, {7, 1}};
    // Anchors are fractions of the part's image, (1, 0) being its lower right corner; this is the
    // point the part turns about and the one its position places.
    d[1].anchors = {{3, {1, 0}}, {4, {0, 1}}, {5, {0, 0}}, {6, {0, 1}}};
    d[1].animations = {animation(1, 7, 8)};

    // Vehicles 2, 6 and 15 share one build.
    for (int n : {2, 6, 15}) {
        d[n].parts = numberedParts(n, 8);
        attach(d[n].parts, {4, 5, 6}, 3, true);
        attach(d[n].parts, {7}, 6, false);
        // Part 4's entry replaces the -1 it gets from being behind, so it is drawn over part 3
        // while parts 5 and 6 stay under it.
        d[n].zOrders = {{1, 1}, {8, 1}, {4, 1}};
        d[n].anchors = {{3, {0, 0}}, {6, {0.5f, 1}}, {7, {0.5f, 1}}};
        d[n].animations = {animation(n, 8, 9)};
    }

    d[3].parts = partsFromImages(3, {1, 2, 3, 4, 4});
    d[3].zOrders = {{3, -1}};
    d[3].anchors = {{3, {0.6f, 0.71f}}};

    d[4].parts = numberedParts(4, 8);
    attach(d[4].parts, {4, 5, 6}, 3, true);
    attach(d[4].parts, {7}, 5, false);
    d[4].zOrders = {{1, 1}, {8, 1}, {4, 1}};
    d[4].anchors = {{3, {0, 0}}, {5, {0.23f, 0.8f}}, {7, {0.6f, 1}}};
    d[4].animations = {animation(4, 8, 9)};

    d[5].parts = partsFromImages(5, {1, 2, 3, 4, 5, 5, 5});
    d[5].zOrders = {{2, 1}, {4, 2}};

    // Image 8 is left out because it is only the second frame for part 7. Part 8 therefore shows
    // image 9, and the 8 in the calls below means that part.
    d[7].parts = partsFromImages(7, {1, 2, 3, 4, 5, 6, 7, 9});
    attach(d[7].parts, {5}, 3, true);
    attach(d[7].parts, {6, 8}, 5, false);
    d[7].zOrders = {{1, 1}, {7, 1}};
    d[7].anchors = {{3, {0, 0}}, {5, {0, 1}}, {8, {0.5f, 1}}};
    d[7].animations = {animation(7, 7, 8), animation(7, 9, 10, 0.3f)};

    d[8].parts = numberedParts(8, 9);
    attach(d[8].parts, {6, 7, 8}, 5, true);
    d[8].zOrders = {{1, 1}, {9, 1}};
    d[8].anchors = {{3, {0, 1}}, {4, {0, 0}}};
    d[8].animations = {animation(8, 9, 10)};

    d[9].parts = partsFromImages(9, {1, 3, 4, 4, 4});
    d[9].zOrders = {{2, 0}};

    d[10].parts = partsFromImages(10, {1, 3, 4, 4, 4, 4, 5, 6, 6});
    // Lowers parts 1 and 2 beneath the rest, which start from the base z-order of 1 set at the
    // end.
    d[10].zOrders = {{1, 0}, {2, 0}};
    // Image 2 is a frame here and not a part, which is why the list above goes from 1 to 3.
    d[10].animations = {animation(10, 1, 2)};

    d[11].parts = numberedParts(11, 7);
    attach(d[11].parts, {4, 5, 6}, 3, true);
    d[11].zOrders = {{1, 2}, {2, 1}, {3, 0}, {4, 1}, {7, 2}};
    d[11].anchors = {{3, {0, 0}}, {6, {0.5f, 1}}};
    d[11].animations = {animation(11, 7, 8)};

    d[12].parts = partsFromImages(12, {1, 2, 3, 3});
    d[12].zOrders = {{2, 0}};

    d[13].parts = numberedParts(13, 4);
    d[13].zOrders = {{4, 0}};
    d[13].animations = {animation(13, 4, 5)};

    d[14].parts = partsFromImages(14, {1, 2, 3, 4, 5, 5, 6, 7});
    d[14].zOrders = {{2, 0}, {4, 2}};

    d[16].parts = partsFromImages(16, {1, 2, 3, 4, 5, 6, 7, 7, 7});
    d[16].zOrders = {{1, 2}, {2, 0}};
    d[16].anchors = {{3, {1, 0}}, {4, {0, 0}}};

    // Vehicles built on a raised layer: every part at z-order 1 before the adjustments.
    for (int n : {9, 10, 12, 13, 14, 16})
        d[n].baseZOrder = 1;
    return d;
}

} // namespace

const VehicleDesign* vehicleDesign(int n) {
    // Built on the first call and kept until the program ends, so the returned pointers stay
    // valid. Entry 0 is an empty filler that lets the vehicle number serve as the index.
    static const std::array<VehicleDesign, 17> designs = buildDesigns();
    if (n < 1 || n > 16)
        return nullptr;
    return &designs[static_cast<size_t>(n)];
}
