// The table of the twelve bridge sub-views (creation branch, arrival step, what the entrance
// adds, taps), how each one's vehicles come onto the site, and which vehicle each
// mini-game shows from it. A new sub-view is its row here and its functions in the file of its
// group.

#include "game/activities/bridge/BridgeBuild_View3.h"

using Bridge = BridgeBuild_View3;
using Goal = Bridge::Goal;

// clang-format off
const std::array<Bridge::SubViewRow, Bridge::kSubViews> Bridge::kSubViewRows = {{
    //      creation                arrival                  entering                   began
    /* 1 */ {&Bridge::createSubView1, &Bridge::arrivedSubView1, nullptr,                   &Bridge::beganSubView1},
    /* 2 */ {&Bridge::createSubView2, &Bridge::arrivedSubView2, nullptr,                   &Bridge::beganSubView2},
    /* 3 */ {&Bridge::createSubView3, &Bridge::arrivedSubView3, &Bridge::enteringSubView3, &Bridge::beganSubView3},
    /* 4 */ {&Bridge::createSubView4, &Bridge::arrivedSubView4, nullptr,                   &Bridge::beganSubView4},
    /* 5 */ {&Bridge::createSubView5, &Bridge::arrivedSubView5, &Bridge::enteringSubView5, &Bridge::beganSubView5},
    /* 6 */ {&Bridge::createSubView6, &Bridge::arrivedSubView6, nullptr,                   &Bridge::beganSubView6},
    /* 7 */ {&Bridge::createSubView7, &Bridge::arrivedSubView7, nullptr,                   &Bridge::beganSubView7},
    /* 8 */ {&Bridge::createSubView8, &Bridge::arrivedSubView8, nullptr,                   &Bridge::beganSubView8},
    /* 9 */ {&Bridge::createSubView9, &Bridge::arrivedSubView9, nullptr,                   &Bridge::beganSubView9},
    /* 10 */ {&Bridge::createSubView10, &Bridge::arrivedSubView10, &Bridge::enteringSubView10, &Bridge::beganSubView10},
    /* 11 */ {&Bridge::createSubView11, &Bridge::arrivedSubView11, &Bridge::enteringSubView11, nullptr},
    /* 12 */ {&Bridge::createSubView12, &Bridge::arrivedSubView12, nullptr,                   &Bridge::beganSubView12},
}};

namespace {

// Each row: the left bank's entrance, then the right bank's.
const std::array<std::array<Bridge::Entrance, 2>, Bridge::kSubViews> kEntrances = {{
    /* 1: the hammer */
    {{{.vehicles = {{{.vehicle = 2, .animatedPart = 8, .goal = Goal::EntryTarget, .holderSeconds = 8}}}},
      {.vehicles = {{{.vehicle = 2, .animatedPart = 8, .goal = Goal::EntryTarget, .holderSeconds = 8}}}}}},
    /* 2: the digger waits while the site pans to its bank */
    {{{.vehicles = {{{.vehicle = 4, .animatedPart = 8}}}, .worldTo = engine::Vec2{-150, 0}, .worldSeconds = 2},
      {.vehicles = {{{.vehicle = 4, .animatedPart = 8}}}, .worldTo = engine::Vec2{-1050, 0}, .worldSeconds = 2}}},
    /* 3: the mixer */
    {{{.vehicles = {{{.vehicle = 10, .firstWheel = 3, .lastWheel = 6, .wheelDegrees = -360, .wheelPeriod = 1, .scaleX = -1}}},
       .worldTo = engine::Vec2{-250, 0}, .worldSeconds = 2},
      {.vehicles = {{{.vehicle = 10, .firstWheel = 3, .lastWheel = 6, .wheelDegrees = 360, .wheelPeriod = 1, .scaleX = 1}}},
       .worldTo = engine::Vec2{-1000, 0}, .worldSeconds = 2}}},
    /* 4: the roller truck */
    {{{.vehicles = {{{.vehicle = 16, .firstWheel = 7, .lastWheel = 9, .wheelDegrees = -360, .wheelPeriod = 0.5, .scaleX = -1}}},
       .worldTo = engine::Vec2{-250, 0}, .worldSeconds = 2},
      {.vehicles = {{{.vehicle = 16, .firstWheel = 7, .lastWheel = 9, .wheelDegrees = 360, .wheelPeriod = 0.5, .scaleX = 1}}},
       .worldTo = engine::Vec2{-1000, 0}, .worldSeconds = 2}}},
    /* 5: the crane with a middle divider */
    {{{.vehicles = {{{.vehicle = 11, .animatedPart = 7, .goal = Goal::Target1, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 11, .animatedPart = 7, .goal = Goal::Target1, .holderSeconds = 6}}}}}},
    /* 6: the tipper on the left bank, the mixer on the right */
    {{{.vehicles = {{{.vehicle = 9, .firstWheel = 3, .lastWheel = 5, .wheelDegrees = 360, .wheelPeriod = 0.5, .goal = Goal::Target1, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 10, .animatedPart = 1, .firstWheel = 3, .lastWheel = 6, .wheelDegrees = -360, .wheelPeriod = 0.5, .goal = Goal::Target2, .holderSeconds = 6}}}}}},
    /* 7 */
    {{{.vehicles = {{{.vehicle = 16, .firstWheel = 7, .lastWheel = 9, .wheelDegrees = -360, .wheelPeriod = 0.5, .goal = Goal::Target1, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 16, .firstWheel = 7, .lastWheel = 9, .wheelDegrees = -360, .wheelPeriod = 0.5, .goal = Goal::Target1, .holderSeconds = 6}}}}}},
    /* 8 */
    {{{.vehicles = {{{.vehicle = 16, .firstWheel = 7, .lastWheel = 9, .wheelDegrees = 360, .wheelPeriod = 0.5, .goal = Goal::Target1, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 16, .firstWheel = 7, .lastWheel = 9, .wheelDegrees = 360, .wheelPeriod = 0.5, .goal = Goal::Target1, .holderSeconds = 6}}}}}},
    /* 9: the road marker */
    {{{.vehicles = {{{.vehicle = 13, .animatedPart = 4, .firstWheel = 2, .lastWheel = 2, .wheelDegrees = 360, .wheelPeriod = 0.5, .goal = Goal::SideTarget, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 13, .animatedPart = 4, .firstWheel = 2, .lastWheel = 2, .wheelDegrees = 360, .wheelPeriod = 0.5, .goal = Goal::SideTarget, .holderSeconds = 6}}}}}},
    /* 10: the crane with a road divider */
    {{{.vehicles = {{{.vehicle = 11, .animatedPart = 7, .goal = Goal::Target1, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 11, .animatedPart = 7, .goal = Goal::Target1, .holderSeconds = 6}}}}}},
    /* 11: the delivery truck from the left, then from the right */
    {{{.vehicles = {{{.vehicle = 9, .firstWheel = 3, .lastWheel = 5, .wheelDegrees = -360, .wheelPeriod = 1, .scaleX = -0.78f,
                      .startAt = engine::Vec2{-1200, 156}, .goal = Goal::SideTarget, .holderSeconds = 6}}}},
      {.vehicles = {{{.vehicle = 9, .firstWheel = 3, .lastWheel = 5, .wheelDegrees = 360, .wheelPeriod = 1, .scaleX = 0.78f,
                      .startAt = engine::Vec2{1500, 156}, .goal = Goal::SideTarget, .holderSeconds = 6}}}}}},
    /* 12: the digger and the tipper together */
    {{{.vehicles = {{{.vehicle = 4, .animatedPart = 8, .goal = Goal::Target1, .holderSeconds = 6},
                     {.vehicle = 9, .firstWheel = 3, .lastWheel = 5, .wheelDegrees = -360, .wheelPeriod = 1, .goal = Goal::Target2, .holderSeconds = 5}}}},
      {.vehicles = {{{.vehicle = 4, .animatedPart = 8, .goal = Goal::Target1, .holderSeconds = 6},
                     {.vehicle = 9, .firstWheel = 3, .lastWheel = 5, .wheelDegrees = -360, .wheelPeriod = 1, .goal = Goal::Target2, .holderSeconds = 5}}}}}},
}};

// The vehicle of each mini-game; the jigsaw's is the left bank's.
constexpr MiniGameVehicles kMiniGames[] = {
    {.view = 1, .jigsaw = 2},
    {.view = 2, .jigsaw = 4, .wash = 4},
    {.view = 3, .jigsaw = 10, .wash = 10},
    {.view = 4, .jigsaw = 16, .wash = 16},
    {.view = 5, .jigsaw = 11, .fuel = 11},
    {.view = 6, .jigsaw = 9, .fuel = 9},
    {.view = 7, .jigsaw = 16, .wash = 16},
    {.view = 8, .jigsaw = 16, .wash = 16},
    {.view = 9, .jigsaw = 13, .fuel = 13},
    {.view = 10, .jigsaw = 11, .fuel = 11},
    {.view = 11, .jigsaw = 9, .fuel = 9},
    {.view = 12, .jigsaw = 4, .wash = 4},
};
// The sub-views whose jigsaw shows another vehicle once the right bank's work begins.
constexpr MiniGameVehicles kRightBankJigsaws[] = {
    {.view = 1, .jigsaw = 14},
    {.view = 6, .jigsaw = 10},
};
// clang-format on

} // namespace

const Bridge::Entrance* Bridge::entrance(int view, int side) {
    if (view < 1 || view > kSubViews || side < 1 || side > 2)
        return nullptr;
    return &kEntrances[static_cast<size_t>(view - 1)][static_cast<size_t>(side - 1)];
}

std::span<const MiniGameVehicles> Bridge::miniGameVehicles() {
    return kMiniGames;
}

int Bridge::jigsawVehicle(int view, int side) {
    const int rightBank =
        side == 2 ? vehicleFor(kRightBankJigsaws, view, MiniGame::Jigsaw) : kKeepVehicle;
    return rightBank != kKeepVehicle ? rightBank : vehicleFor(kMiniGames, view, MiniGame::Jigsaw);
}
