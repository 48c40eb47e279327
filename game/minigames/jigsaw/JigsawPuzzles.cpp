#include "game/minigames/jigsaw/JigsawPuzzles.h"

#include "game/core/AssetNames.h"

#include <array>

namespace {

using engine::Vec2;

// One vehicle's cut: for each piece its image number (0 for vehicle 9's extra piece, whose
// names are written out) and its place, then the finale.
struct Cut {
    Vec2 silhouette;
    std::vector<int> images;
    std::vector<Vec2> places;
    std::vector<int> spinning;
    int looping = 0;
};

// Each place is the middle of the box its piece was cut from in the vehicle's drawing
// (assets/jigsaw/art/); assets/jigsaw/cut_pieces.py measures the boxes and prints these
// places whenever a drawing changes.
const std::array<Cut, 17>& cuts() {
    static const std::array<Cut, 17> table = {{
        {},
        // 1: the log loader
        {{538, 455},
         {1, 2, 3, 4, 5, 6, 7},
         {{607, 648}, {604, 615}, {795, 392}, {480, 620}, {587, 446}, {395, 390}, {463, 212}},
         {},
         7},
        // 2: the hydraulic hammer
        {{579, 398},
         {1, 2, 3, 4, 5, 6, 7},
         {{386, 316}, {500, 320}, {568, 425}, {678, 397}, {798, 406}, {837, 248.5}, {536, 212}},
         {},
         7},
        // 3: the bulldozer
        {{585, 357},
         {1, 2, 3, 4, 4},
         {{717, 281.5}, {546, 335.5}, {504.5, 421}, {463, 228}, {670, 228}},
         {4, 5},
         0},
        // 4: the excavator
        {{586, 452},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {{610, 442},
          {527, 354},
          {697, 475},
          {814, 512},
          {872, 352},
          {375, 334},
          {529, 271},
          {540, 214}},
         {},
         8},
        // 5: the truck crane
        {{530, 347},
         {1, 2, 3, 4, 5, 5, 5},
         {{529, 266}, {692, 325.5}, {420, 318}, {534, 420.5}, {346, 207}, {456, 207}, {687, 207}},
         {5, 6, 7},
         0},
        // 6: the compactor
        {{592, 393},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {{596, 415},
          {522, 314},
          {376, 313},
          {714, 402},
          {835, 407},
          {863, 270},
          {526, 256},
          {546, 209}},
         {},
         8},
        // 7: the trencher
        {{527, 452},
         {1, 2, 3, 4, 5, 6, 7},
         {{758, 480.5},
          {758, 372.5},
          {655.5, 434.5},
          {630.5, 376.5},
          {502.5, 442},
          {433.5, 346.5},
          {479, 215.5}},
         {},
         7},
        // 8: the pile driver
        {{552, 403},
         {1, 2, 3, 4, 5},
         {{621.5, 460.5}, {675, 618}, {675, 349}, {486.5, 364}, {512, 213}},
         {},
         5},
        // 9: the delivery truck
        {{508, 364},
         {1, 2, 3, 0, 5, 5, 5},
         {{673, 311}, {500, 262}, {365, 343.5}, {529, 366}, {320, 208}, {420, 208}, {664, 208}},
         {5, 6, 7},
         0},
        // 10: the concrete mixer
        {{517, 353},
         {1, 2, 3, 4, 5, 6, 7, 7, 7, 7},
         {{675, 318},
          {407.5, 371},
          {484, 253},
          {232, 298},
          {584, 324},
          {430, 301},
          {272, 208},
          {364, 208},
          {568, 208},
          {662, 208}},
         {7, 8, 9, 10},
         0},
        // 11: the crane truck
        {{588, 433},
         {1, 2, 3, 4, 5, 6, 7},
         {{646.5, 505},
          {889.5, 570.5},
          {480, 332.5},
          {364.5, 343},
          {699.5, 326},
          {517, 275.5},
          {513, 207.5}},
         {},
         7},
        // 12: the dump truck
        {{516, 328},
         {1, 2, 3, 4, 5, 5},
         {{680, 316}, {514, 246}, {427, 341}, {620, 409}, {360, 227}, {660, 227}},
         {5, 6},
         0},
        // 13: the road roller
        {{513, 348},
         {1, 2, 3, 4, 5},
         {{430, 432.5}, {450, 384.5}, {432, 281.5}, {650, 301}, {650, 240}},
         {5},
         0},
        // 14: the grass carrier
        {{484, 286},
         {1, 2, 3, 4, 5, 6, 4, 6},
         {{669.5, 365},
          {484.5, 255.5},
          {381.5, 371.5},
          {664, 207},
          {504.5, 426},
          {252, 230},
          {363.5, 222},
          {483, 230}},
         {4, 6, 7, 8},
         0},
        // 15: the mini excavator
        {{552, 452},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {{525, 443},
          {515, 326},
          {658, 458},
          {755, 498},
          {801, 368},
          {694, 218},
          {407, 325},
          {530, 210}},
         {},
         8},
        // 16: the tipper truck
        {{530, 371},
         {1, 2, 3, 4, 5, 5, 5},
         {{676, 317}, {499, 254}, {420, 326}, {423, 404.5}, {310, 210}, {412, 210}, {670, 210}},
         {5, 6, 7},
         0},
    }};
    return table;
}

JigsawPuzzle buildPuzzle(int vehicle) {
    const Cut& cut = cuts()[static_cast<size_t>(vehicle)];
    JigsawPuzzle puzzle;
    puzzle.silhouette = assetName("Jigsaw_Shadow_Truck_%d.png", vehicle);
    puzzle.silhouettePosition = cut.silhouette;
    for (size_t k = 0; k < cut.images.size(); ++k) {
        JigsawPiece piece;
        if (cut.images[k] == 0) {
            piece.image = "Jigsaw_UseItms_9_4_1.png";
            piece.thumbnail = "Jigsaw_Thumb_9_4_1.png";
        } else {
            piece.image = assetName("Jigsaw_UseItms_%d_%d.png", vehicle, cut.images[k]);
            piece.thumbnail = assetName("Jigsaw_Thumb_%d_%d.png", vehicle, cut.images[k]);
        }
        piece.place = cut.places[k];
        puzzle.pieces.push_back(piece);
    }
    // Vehicle 14's big rear wheel is its small wheel's image, drawn larger.
    if (vehicle == 14)
        puzzle.pieces[6].scale = 1.35f;
    puzzle.spinningPieces = cut.spinning;
    puzzle.loopingPiece = cut.looping;
    if (cut.looping != 0) {
        const int image = cut.images[static_cast<size_t>(cut.looping - 1)];
        puzzle.loopFrames = {assetName("Jigsaw_UseItms_%d_%d.png", vehicle, image),
                             assetName("Jigsaw_UseItms_%d_%d_2.png", vehicle, image)};
    }
    return puzzle;
}

} // namespace

const JigsawPuzzle* jigsawPuzzle(int vehicle) {
    static const std::array<JigsawPuzzle, 17> puzzles = [] {
        std::array<JigsawPuzzle, 17> all;
        for (int n = 1; n <= 16; ++n)
            all[static_cast<size_t>(n)] = buildPuzzle(n);
        return all;
    }();
    if (vehicle < 1 || vehicle > 16)
        return nullptr;
    return &puzzles[static_cast<size_t>(vehicle)];
}
