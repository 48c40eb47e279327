#pragma once

// How each vehicle's jigsaw is cut: written by assets/jigsaw/cut_pieces.py from the vehicle's
// part drawing, so the puzzle is the vehicle the views show. JigsawPuzzles.h turns a cut into
// the scene's image names.

#include "engine/core/Math.h"

#include <vector>

struct JigsawFraming {
    engine::Vec2 position; // the vehicle's holder in the puzzle layer
    float scale = 1;       // and its scale, when the pieces are cut from it
};

struct PieceScale {
    int piece;
    float scale;
};

struct JigsawCut {
    engine::Vec2 silhouette;
    // Per piece its image number (0 for vehicle 9's extra piece, whose names are written out).
    std::vector<int> images;
    std::vector<engine::Vec2> places;
    std::vector<int> spinning;
    int looping = 0;
    std::vector<PieceScale> scales;
    JigsawFraming framing;
};

// The cut of vehicle n (1 to 16), or null for any other number.
const JigsawCut* jigsawCut(int n);
