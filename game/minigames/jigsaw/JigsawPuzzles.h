#pragma once

// The sixteen jigsaw puzzles: for each vehicle, the pieces it is cut into, where each piece
// sits on the vehicle's silhouette, and what the assembled vehicle does as it drives off.
//
// A piece's image is cut from the same drawing as its silhouette, so a piece shown at its
// place (at its scale) covers exactly its part of the silhouette. Identical parts (wheels,
// rollers) share one image but each has its own place.

#include "engine/core/Math.h"

#include <string>
#include <vector>

struct JigsawPiece {
    std::string image;     // the piece on the silhouette and under the finger
    std::string thumbnail; // the piece on the panel
    engine::Vec2 place;    // its place on the silhouette, design points
    float scale = 1;       // the scale it is drawn at on the silhouette
};

struct JigsawPuzzle {
    std::string silhouette;
    engine::Vec2 silhouettePosition;
    std::vector<JigsawPiece> pieces; // piece k is pieces[k - 1]
    // The finale while the vehicle drives off: these pieces spin (wheels, rollers) ...
    std::vector<int> spinningPieces;
    // ... or this piece shows its two frames in turn (tracks, a turning drum); 0 for none.
    int loopingPiece = 0;
    std::vector<std::string> loopFrames;
};

// The puzzle of vehicle n (1 to 16), or null for any other number.
const JigsawPuzzle* jigsawPuzzle(int vehicle);
