#pragma once

// The jigsaw mini-game. The building activities push it on top of themselves with the vehicle
// in WhichTruck (1 to 16). The vehicle's grey silhouette stands in the middle; a panel on the
// left offers its pieces three at a time. The child drags each piece onto its place; a piece
// dropped anywhere else flies back to its slot. When every piece is in place the vehicle
// shakes, starts its wheels or tracks, drives off to the right, and the scene pops itself.
//
// Touches are ignored for 0.6 s after every drop (the background runs a delay: the busy
// lock). A thumbnail can be picked up only while its opacity is exactly 255, so one that is
// still fading in cannot. One finger drags at a time: while a piece is dragged, other fingers
// pick nothing up and cannot move or drop it. The menu tab and the back key open the shared
// exit popup, whose yes button leaves for the sub-level screen.
//
// Any other vehicle number gives an empty puzzle: nothing is offered and only the popup works.

#include "engine/actions/Animate.h"
#include "engine/input/Touch.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/activities/common/Feedback.h"
#include "game/screens/ExitPopup.h"

#include <array>
#include <vector>

struct JigsawPuzzle;

class JigsawView : public engine::Layer {
public:
    // Where the drag pieces, the probe and the praise particles wait while unused.
    static constexpr engine::Vec2 kParkPosition = kParkedOffScreen;
    static constexpr double kBusyLockSeconds = 0.6;

    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<JigsawView> create();

    // Reveals the next pieces on the panel: the first three that are neither placed nor
    // being dragged fade in, each after a tenth of a second per piece number.
    void OpenThumb();
    // The drive-off: the silhouette fades, the vehicle shakes, starts its finale and drives
    // 1500 points to the right in 8 s; then the sounds stop and the scene pops.
    void TruckMoveOutSide();
    // Starts the finale of the vehicle: spinning wheels or a two-frame loop.
    void TruckAnimation();
    // Praise at a point: a random burst of sparkles and a random voice; with `final`, the
    // ending chime and the falling stars instead.
    void Tool_Complete_Particle(engine::Vec2 position, bool final);

    // --- what the scene shows (for its tests) --------------------------------------------
    int partCount() const { return static_cast<int>(m_places.size()); }
    int placedCount() const { return m_placed; }
    int groupCounter() const { return m_group; }
    bool isDragging() const { return m_dragging; }
    // The piece being dragged (1-based), or 0.
    int draggedPart() const { return m_dragging ? m_draggedPart : 0; }

    engine::Sprite* background() const { return m_background; }
    engine::Layer* puzzleLayer() const { return m_puzzleLayer; }
    engine::Sprite* silhouette() const { return m_silhouette; }
    engine::Sprite* panel() const { return m_panel; }
    // Slot s (1 to 3) of the panel.
    engine::Sprite* slotMarker(int s) const { return m_slotMarkers[s - 1]; }
    // Piece k (1-based): its place on the silhouette, its thumbnail and its drag piece.
    engine::Sprite* place(int k) const { return m_places[k - 1]; }
    engine::Sprite* thumbnail(int k) const { return m_thumbnails[k - 1]; }
    engine::Sprite* dragPiece(int k) const { return m_dragPieces[k - 1]; }
    engine::Sprite* probe() const { return m_probe; }
    engine::Sprite* menuButton() const { return m_menu; }
    ExitPopup* popup() const { return m_popup; }
    engine::ParticleSystem* fallingStars() const { return m_praise.fallingStars(); }
    // The praise bursts: 0 "toolComplete.plist", 1 to 3 "Jigsaw_ToolParticle_%d.plist".
    engine::ParticleSystem* praiseParticle(int n) const {
        return m_praise.sparkle(static_cast<size_t>(n));
    }

protected:
    JigsawView();

private:
    void onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void pickUp(int k, engine::Vec2 at);
    void dropOnPlace(int k);
    void sendBack(int k);
    void placementStep();
    void shake(int times, engine::Vec2 squeeze, engine::Vec2 stretch);

    const JigsawPuzzle* m_puzzle = nullptr;

    engine::Sprite* m_background = nullptr;
    engine::Layer* m_puzzleLayer = nullptr;
    engine::Sprite* m_silhouette = nullptr;
    engine::Sprite* m_panel = nullptr;
    std::array<engine::Sprite*, 3> m_slotMarkers{};
    std::vector<engine::Sprite*> m_places;
    std::vector<engine::Sprite*> m_thumbnails;
    std::vector<engine::Sprite*> m_dragPieces;
    engine::Sprite* m_probe = nullptr;
    engine::Sprite* m_menu = nullptr;
    ExitPopup* m_popup = nullptr;
    PraiseBurst m_praise;
    engine::Ref<engine::Animation> m_loopAnimation;

    int m_draggedPart = 0;
    int m_group = 0;
    int m_placed = 0;
    bool m_dragging = false;
    int m_dragFinger = 0;
    engine::Vec2 m_thumbnailHome;
};
