// The table of the sixteen house views: a row per view with its set-up and its branches of
// the touch handlers. A new view is its row here and its functions in the file of its group.

#include "game/activities/house/Homestead.h"

// clang-format off
const std::array<Homestead::ViewRow, Homestead::kViews> Homestead::kViewRows = {{
    //  set-up                   touch began              drag items
    /* 1 */ {&Homestead::setUPView1, &Homestead::view1Began},
    /* 2 */ {&Homestead::setUPView2, &Homestead::view2Began},
    /* 3 */ {&Homestead::setUPView3, &Homestead::view3Began},
    /* 4 */ {&Homestead::setUPView4, &Homestead::view4Began},
    /* 5 */ {&Homestead::setUPView5, &Homestead::view5Began},
    /* 6 */ {&Homestead::setUPView6, &Homestead::view6Began},
    /* 7 */ {&Homestead::setUPView7, &Homestead::view7Began},
    /* 8 */ {&Homestead::setUPView8, &Homestead::view8Began},
    /* 9 */ {&Homestead::setUPView9, nullptr, &Homestead::kView9Drags},
    /* 10 */ {&Homestead::setUPView10, &Homestead::view10Began},
    /* 11 */ {&Homestead::setUPView11, nullptr, &Homestead::kView11Drags},
    /* 12 */ {&Homestead::setUPView12, &Homestead::view12Began},
    /* 13 */ {&Homestead::setUPView13, nullptr, &Homestead::kView13Drags},
    /* 14 */ {&Homestead::setUPView14, nullptr, &Homestead::kView14Drags},
    /* 15 */ {&Homestead::setUPView15, nullptr, &Homestead::kView15Drags},
    /* 16 */ {&Homestead::setUPView16, &Homestead::view16Began, &Homestead::kView16Drags},
}};
// clang-format on
