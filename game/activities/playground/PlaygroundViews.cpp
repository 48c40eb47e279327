// The table of the eight playground views: a row per view with its set-up and its branches of
// the touch handlers. A new view is its row here and its functions in the file of its group.

#include "game/activities/playground/PlayGroundBuilding.h"

// clang-format off
const std::array<PlayGroundBuilding::ViewRow, PlayGroundBuilding::kViews>
    PlayGroundBuilding::kViewRows = {{
    //  set-up                              touch began                       moved                             ended
    /* 1 */ {&PlayGroundBuilding::setUPView1, &PlayGroundBuilding::view1Began},
    /* 2 */ {&PlayGroundBuilding::setUPView2, &PlayGroundBuilding::view2Began, &PlayGroundBuilding::view2Moved, &PlayGroundBuilding::view2Ended},
    /* 3 */ {&PlayGroundBuilding::setUPView3, &PlayGroundBuilding::view3Began},
    /* 4 */ {&PlayGroundBuilding::setUPView4, &PlayGroundBuilding::view4Began},
    /* 5 */ {&PlayGroundBuilding::setUPView5, &PlayGroundBuilding::view5Began},
    /* 6 */ {&PlayGroundBuilding::setUPView6, &PlayGroundBuilding::view6Began, &PlayGroundBuilding::view6Moved, &PlayGroundBuilding::view6Ended},
    /* 7 */ {&PlayGroundBuilding::setUPView7, &PlayGroundBuilding::view7Began, &PlayGroundBuilding::view7Moved, &PlayGroundBuilding::view7Ended},
    /* 8 */ {&PlayGroundBuilding::setUPView8, &PlayGroundBuilding::view8Began, &PlayGroundBuilding::view8Moved, &PlayGroundBuilding::view8Ended},
}};
// clang-format on
