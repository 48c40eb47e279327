/*
 * Turns each vehicle's cut into a ready puzzle by spelling out image names and pairing them with
 * places and scales. All puzzles are built together on the first lookup and then kept, so the
 * returned pointers stay valid and later lookups only index.
 */
#include "game/minigames/jigsaw/JigsawPuzzles.h"

#include "game/core/AssetNames.h"
#include "game/minigames/jigsaw/JigsawCuts.h"

#include <array>

namespace {

JigsawPuzzle buildPuzzle(int vehicle) {
    // The cut is dereferenced without a check, so `vehicle` must be 1 to 16.
    const JigsawCut& cut = *jigsawCut(vehicle);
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
    for (const PieceScale& scaled : cut.scales)
        puzzle.pieces[static_cast<size_t>(scaled.piece - 1)].scale = scaled.scale;
    puzzle.spinningPieces = cut.spinning;
    puzzle.loopingPiece = cut.looping;
    // Piece numbers count from 1, vector indexes from 0. If vehicle 2 looped piece 3 and images[2]
    // were 5, the frames would be Jigsaw_UseItms_2_5.png and Jigsaw_UseItms_2_5_2.png.
    if (cut.looping != 0) {
        const int image = cut.images[static_cast<size_t>(cut.looping - 1)];
        puzzle.loopFrames = {assetName("Jigsaw_UseItms_%d_%d.png", vehicle, image),
                             assetName("Jigsaw_UseItms_%d_%d_2.png", vehicle, image)};
    }
    return puzzle;
}

} // namespace

const JigsawPuzzle* jigsawPuzzle(int vehicle) {
    // Slot 0 stays an empty puzzle, so the vehicle number is the index.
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
