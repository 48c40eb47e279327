#include "tools/gallery/VehiclePoses.h"

#include "game/core/AssetNames.h"

namespace {

std::string image(int vehicle, int number) {
    return assetName("PA_Truck%d_%d.png", vehicle, number);
}

// Wheels and rollers half-way through a spin show whether they turn about their centre.
std::vector<PartPose> spun(std::initializer_list<int> parts) {
    std::vector<PartPose> poses;
    for (int part : parts)
        poses.push_back({.part = part, .rotation = 45});
    return poses;
}

std::vector<PartPose> operator+(std::vector<PartPose> a, const std::vector<PartPose>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each vehicle's working poses, with the angles, strokes and frames its views use.
std::vector<VehiclePose> workingPoses(int n) {
    switch (n) {
    case 1: // the jib lifts a log while its ram stretches; the front jaw is shown over the log
        return {{"posed",
                 {{.part = 4, .rotation = -20},
                  {.part = 5, .scale = {1, 1.3f}},
                  {.part = 7, .image = image(1, 8)}},
                 {{4, "PA_Truck1_6_Up.png", {238, 15}, {0, 1}, 3}}}};
    case 2: // the hammer at the top of its stroke
    case 6: // the plate at the top of its stroke
        return {{"posed", {{.part = 7, .offset = {0, 10}}, {.part = 8, .image = image(n, 9)}}}};
    case 3:
        return {{"posed", spun({4, 5})}};
    case 4: // boom lowered, arm and bucket digging; then the deepest dig
        return {{"posed",
                 {{.part = 3, .rotation = 10},
                  {.part = 5, .rotation = -30},
                  {.part = 7, .rotation = -40},
                  {.part = 8, .image = image(4, 9)}}},
                {"posed-2", {{.part = 5, .rotation = -65}}}};
    case 5:
        return {{"posed", spun({5, 6, 7})}};
    case 7: // the auger down in its hole, turning; the tracks running
        return {{"posed",
                 {{.part = 8, .offset = {0, -10}, .image = image(7, 10)},
                  {.part = 7, .image = image(7, 8)}}}};
    case 8: // the pile at the bottom of its stroke
        return {{"posed", {{.part = 6, .offset = {0, -20}}, {.part = 9, .image = image(8, 10)}}}};
    case 9: // the other body the house views give it, wheels turning
        return {
            {"posed", std::vector<PartPose>{{.part = 1, .image = image(9, 2)}} + spun({3, 4, 5})}};
    case 10: // the drum turning
        return {{"posed",
                 std::vector<PartPose>{{.part = 1, .image = image(10, 2)}} + spun({3, 4, 5, 6})}};
    case 11: // the boom tipped down to set a load
        return {{"posed", {{.part = 3, .rotation = 15}, {.part = 7, .image = image(11, 8)}}}};
    case 12:
        return {{"posed", spun({3, 4})}};
    case 13:
        return {{"posed", std::vector<PartPose>{{.part = 4, .image = image(13, 5)}} + spun({2})}};
    case 14:
        return {{"posed", spun({7, 8})}};
    case 15: // the demolition swings: boom raised high, then half way
        return {{"posed",
                 {{.part = 3, .rotation = -60},
                  {.part = 6, .rotation = 15},
                  {.part = 7, .rotation = 10},
                  {.part = 8, .image = image(15, 9)}}},
                {"posed-2",
                 {{.part = 3, .rotation = -30},
                  {.part = 6, .rotation = 10},
                  {.part = 7, .rotation = -25}}}};
    case 16: // the body tipped
        return {{"posed", std::vector<PartPose>{{.part = 4, .rotation = -20}} + spun({7, 8, 9})}};
    default:
        return {};
    }
}

} // namespace

std::vector<VehiclePose> vehiclePoses(int n) {
    std::vector<VehiclePose> poses{{"rest", {}, {}}};
    for (VehiclePose& pose : workingPoses(n))
        poses.push_back(std::move(pose));
    return poses;
}
