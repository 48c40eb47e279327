#pragma once

// The house: category 1 of the game, sixteen views in which construction vehicles prepare a
// building site and build a house on it. One Homestead is made for each view the child plays;
// HSV_WhichView (1 to 16) says which.
//
// Every view runs the same way: its vehicle drives onto the painted site while, at 1.7 s, the
// jigsaw of that vehicle is pushed over the scene (the house stands still until it pops); the
// vehicle's idle sound plays from 1.9 s to 10.2 s of scene time; the hint hand then shows the
// child where to tap (or what to drag), and each step the child takes makes the vehicle do a
// piece of its job. The last step unlocks the next view, celebrates, and a second later the
// vehicle goes on to the fuel station (odd vehicle number) or the truck wash (even).
//
// Touches are ignored while the touch gate runs an action (each tap step arms it for its own
// time), while no hint is shown, away from the hint hand, and once the view's last step is
// taken. The menu tab and the back key open and close the exit popup at any time; the popup
// does not pause the view.
//
// In the drag views the delivery truck brings parts the child drags onto the house: a touch on
// the part that is due picks it up (a picture of it follows the finger), near enough to its
// place it snaps there, and let go anywhere else it goes back onto the truck while the hand
// shows the way again. One finger owns a drag: while a part is held, other fingers pick, move
// and drop nothing. A touch the system cancels is let go. Parts can be picked only once the
// truck has arrived.
//
// Positions are design points in this layer's space. The layer is squeezed to 0.8 in the wide
// layout and scaled towards the bottom edge while a banner shows; the hint layer lives inside
// it, so hint points are converted into the hint layer's space and the hand is drawn on the
// part it points at.

#include "engine/input/Touch.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/activities/common/SceneFrame.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class ExitPopup;
class Hand_Indication;
class PA_Trucks;

class Homestead : public engine::Layer {
public:
    static constexpr int kViews = 16;
    // The action tag of the idle-sound sequence (a view may stop it early).
    static constexpr int kIdleSequenceTag = 111;
    // The action tag of a vehicle's moving parts while it drives in.
    static constexpr int kDriveTag = 1010;
    // The opacity marks of a truck item in the drag views: on the truck and ready to pick, or
    // used up (placed, or the roller that paints); the two look the same.
    static constexpr uint8_t kUsable = 255;
    static constexpr uint8_t kRetired = 254;

    // A scene holding one Homestead for HSV_WhichView.
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<Homestead> create();

    // Sets up view `view` (1 to 16; any other number sets up nothing), then starts the
    // idle-sound sequence: 1.9 s in, the vehicle's idle sound loops until 10.2 s.
    void createView(int view);
    // Arms the touch gate: touches are ignored for `seconds`.
    void TouchDisable(float seconds);
    // Hides the hint hand, its ring and its arrow.
    void hideHint();
    // Unlocks the next view, celebrates, and a second later replaces the scene by the fuel
    // station (odd WhichTruck) or the truck wash (even), without a transition.
    void viewComplete();

    // The view whose layer is filled (1 to 16), or 0 when none is.
    int currentView() const;
    bool touchGateRunning() const;

    int stepCount() const { return m_stepCount; }
    // Whether the view's last step has been taken: no touch takes a step any more.
    bool viewFinished() const { return m_viewFinished; }

    // The drag views. The truck item being dragged (1-based, index + 1), 0 when none.
    int pickedItem() const { return m_pickedItem; }
    // The truck item (1-based) the child may pick now, 0 when none: not a drag view, the truck
    // still driving in, everything placed, or the view finished. In the ordered views it is
    // item stepCount + 1; in the others the first of the view's items still on the truck.
    int dueItem() const;
    // Where truck item `item` (1-based) snaps, in this layer's space, and within how many
    // points of it; kParkedOffScreen and 0 for an item the view does not drag.
    engine::Vec2 snapPoint(int item) const;
    float snapRadius(int item) const;
    // The picture that follows the finger while an item is dragged (parked off screen when
    // nothing is).
    engine::Sprite* dragProxy() const { return m_dragProxy; }
    const std::vector<engine::Sprite*>& targets() const { return m_targets; }
    // View 1: items 0 to 3 are the logs loaded on the truck, in loading order, 4 the log in
    // the crane's grab, 5 the grab's front jaw drawn over it. View 5: item 0 is the sand in
    // the tipper's body.
    const std::vector<engine::Sprite*>& truckItems() const { return m_truckItems; }
    const std::vector<engine::Vec2>& secondWaypoints() const { return m_secondWaypoints; }
    // Where the view's vehicle drives to, in order.
    const std::vector<engine::Vec2>& waypoints() const { return m_waypoints; }
    // View 7: the digging particles of hole `hole` (1 to 8), or null.
    engine::ParticleSystem* holeParticle(int hole) const;
    engine::ParticleSystem* siteParticle() const { return m_siteParticle; }
    engine::Sprite* touchGate() const { return m_touchGate; }
    engine::Sprite* menuTab() const { return m_menuTab; }
    ExitPopup* popup() const { return m_popup; }
    Hand_Indication* hint() const { return m_hint; }
    PA_Trucks* vehicles() const { return m_vehicles; }

    // Fixed for every view.
    static constexpr float driveTime = 10.0f;
    static constexpr float handScale = 0.9f;
    static constexpr float jigsawDelay = 1.7f;

protected:
    Homestead();

private:
    // Targets shown when an item snaps: up to two target indices, kNoTarget for none.
    static constexpr int kNoTarget = -1;
    struct ShownTargets {
        int first = kNoTarget;
        int second = kNoTarget;
    };
    // One truck item of a drag view and where it goes.
    struct DragItem {
        int item = 0;   // the truck item, 1-based (index + 1)
        int target = 0; // it snaps at this target's position plus snapOffset
        float radius = 80;
        ShownTargets shown{};
        // What follows the snap: the next hint, the end of the view, or the view's own effect.
        void (Homestead::*then)() = nullptr;
        engine::Vec2 snapOffset{};
        // Where the hint's slide ends, from the snap point; always inside the radius, so a
        // child who follows the hand sees the item snap.
        engine::Vec2 hintOffset{};
        // The small burst at the snap point as the item snaps; off where the view's effect
        // bursts later.
        bool burstAtSnap = true;
    };
    // A drag view's items, in the order a touch tests them; the entries after the last have
    // item 0.
    struct DragView {
        std::array<DragItem, 8> items{};
        // Ordered: only item stepCount + 1 can be picked, and each snap lowers stepCount.
        // Otherwise any item still on the truck can.
        bool ordered = true;
        // The picture that follows the finger instead of the item's own; the item then stays
        // on the truck while it is dragged.
        const char* proxyImage = nullptr;
        // With proxyImage: what the item on the truck shows while the proxy is out of it (the
        // tray without its roller), so the thing shows once; the item's own picture comes back
        // when the proxy is parked.
        const char* emptiedImage = nullptr;
    };
    // A view is a row: its set-up, its touch-began branch and, in a drag view, its items. The
    // touch-began branch returns the time to arm the gate for, or a negative number when it
    // took no step; in a drag view it runs when a touch picks nothing. The table
    // (HouseViews.cpp) has a row for every view.
    struct ViewRow {
        void (Homestead::*setUp)() = nullptr;
        float (Homestead::*began)() = nullptr;
        const DragView* drags = nullptr;
    };
    static const std::array<ViewRow, kViews> kViewRows;
    // The row of view `view`, or null outside 1 to 16.
    static const ViewRow* viewRow(int view);

    void onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void startIdleSequence();

    // The drag steps, driven by the current view's items.
    const DragView* dragView() const;
    // The item numbered `item` (1-based) in the view's table, or null.
    const DragItem* dragItem(int item) const;
    engine::Sprite* truckItem(int item) const;
    // Picks the item under the last touch for finger `finger`, when it is due; returns
    // whether it did.
    bool pick(int finger);
    void moveDrag();
    void snap(const DragItem& item);
    void drop();
    // Item `item` (1-based), emptied while its proxy is held, shows its own picture again.
    void restoreEmptiedItem(int item);
    // The drive-in of a drag view has ended: picks are open and the first hint shows.
    void startDrags();
    // The slide from the due item to where it snaps; nothing when no item is due.
    void showDragHint();
    // The end of a drag view, a second after its last snap.
    void finishDrags();

    // The patterns the views are written in.
    engine::Layer* beginView(int view, int vehicle, const char* backgroundImage);
    engine::Layer* buildVehicle(int vehicle, engine::Layer* viewLayer, int zOrder);
    // The drag views' delivery truck (vehicle 9, on a new view layer over "HSV_BG1.png"): its
    // root at `rootZOrder`, its body given `bodyImage` when not null; it waits off screen and
    // drives to `waypoint` with its wheels turning, and then the drags start. Returns its root,
    // which carries the truck items.
    engine::Layer* beginDelivery(int view, int rootZOrder, engine::Vec2 waypoint,
                                 const char* bodyImage = nullptr);
    engine::Sprite* addTarget(const char* image, engine::Vec2 at, int zOrder = 1);
    // A truck item on `carrier` (the vehicle's root or one of its parts), in the carrier's
    // space.
    engine::Sprite* addTruckItem(engine::Node* carrier, const char* image, engine::Vec2 at,
                                 int zOrder = -1);
    engine::Sprite* part(int slot) const;
    engine::Sprite* part(int vehicle, int slot) const;
    engine::Vec2 worldPositionOf(const engine::Node* node) const;
    // A hint point given in scene space, in the hint layer's space (where the hand is drawn).
    engine::Vec2 hintPoint(engine::Vec2 worldPoint) const;
    // The blink hint at a scene point, moved by `offset` design points.
    void blinkAt(engine::Vec2 worldPoint, engine::Vec2 offset = {});
    // The slide hint between two scene points, forever; it replaces any hint that runs.
    void slideHint(engine::Vec2 fromWorld, engine::Vec2 toWorld);
    void smallBurstAt(engine::Vec2 worldPoint);
    // The hand-tap test: the last touch lies on the hint hand, which is showing.
    bool touchOnHand() const;
    // The start of a tap step: when the last touch lies on the showing hand, hides the hint
    // and returns true; otherwise takes no step.
    bool startTapStep();
    // A vehicle's root waits off the screen's left edge at the height of its first waypoint.
    void startOffScreen(engine::Node* root, engine::Vec2 firstWaypoint);
    // The end of a view, once its last step is taken: no touch takes a step from now on;
    // `seconds` from now `tidyUp` (stopping the step's sounds and loops), then viewComplete.
    void finishAfter(float seconds, std::function<void()> tidyUp = {});
    // The view's working particles, stopped, on the view layer.
    void addSiteParticle(const char* file, engine::Vec2 at, int zOrder = 1);
    // The drive-in of a vehicle that runs its part animation on `animatedSlot` while it drives
    // to the first waypoint in `seconds`; on arrival the animation stops and the hint blinks at
    // `hintAt` (a part or an item it carries), moved by `hintOffset`.
    void driveInAnimated(engine::Node* root, int animatedSlot, const engine::Node* hintAt,
                         engine::Vec2 hintOffset = {}, double seconds = driveTime);
    // The drive-in of a vehicle whose part slots `wheelSlots` spin while it drives to the
    // first waypoint in `seconds`; on arrival they stop and `arrived` runs.
    void driveInSpinning(engine::Node* root, std::initializer_list<int> wheelSlots,
                         std::function<void()> arrived, double seconds = driveTime);
    // Views that work along two rows of four stops, after the work at stop `done` (1 to 8):
    // after the last stop the view is complete; otherwise the vehicle's `animatedSlot` runs its
    // part animation while `root` drives on to the next stop (after the fourth, to the far end
    // of the second row and back to its first stop), and then `arrived` shows the next hint
    // with the animation stopped.
    void moveOnFromStop(engine::Node* root, int done, int animatedSlot,
                        std::function<void()> arrived);
    // Runs forever on `node`: rotate-by 360 degrees in 0.5 s, tagged as a drive action.
    static void spin(engine::Node* node);
    // Shakes `node` forever, 10 points up and back every 0.2 s; returns where it rests.
    static engine::Vec2 vibrate(engine::Node* node);

    // The views: their set-up and their branches of the touch handlers (rows of the table).
    void setUPView1();
    void setUPView2();
    void setUPView3();
    void setUPView4();
    float view1Began();
    float view2Began();
    float view3Began();
    float view4Began();
    void view1Loaded();
    void setUPView5();
    void setUPView6();
    void setUPView7();
    void setUPView8();
    float view5Began();
    float view6Began();
    float view7Began();
    float view8Began();
    void view7HoleDug();
    void view8PillarSet();
    void setUPView9();
    void setUPView10();
    void setUPView11();
    void setUPView12();
    float view10Began();
    float view12Began();
    void view9FormworkSet();
    static const DragView kView9Drags;
    static const DragView kView11Drags;
    void setUPView13();
    void setUPView14();
    void setUPView15();
    void setUPView16();
    float view16Began();
    void view14Paint();
    void view15LayGrass();
    void view16ShowWindow();
    // Views 15 and 16: the painted house, its stairs and the garden's grass and eight things
    // (targets 0 to 9), the garden shown when `laid`.
    void addGarden(bool laid);
    static const DragView kView13Drags;
    static const DragView kView14Drags;
    static const DragView kView15Drags;
    static const DragView kView16Drags;

    std::array<engine::Layer*, kViews> m_viewLayers{};
    engine::Sprite* m_background = nullptr;
    int m_vehicleNumber = 0;
    int m_stepCount = 0;
    int m_pickedItem = 0;
    // The finger that holds the picked item.
    int m_dragFinger = 0;
    // The picture of the item whose proxy is out (see DragView::emptiedImage), empty when none.
    std::string m_emptiedItemImage;
    // The drag view's truck has arrived: its items can be picked.
    bool m_picksOpen = false;
    bool m_viewFinished = false;
    float m_opacityStep = 0;
    unsigned m_idleSoundId = 0;
    unsigned m_actionSoundId = 0;
    std::vector<engine::Vec2> m_waypoints;
    std::vector<engine::Vec2> m_secondWaypoints;
    std::vector<engine::Sprite*> m_targets;
    std::vector<engine::Sprite*> m_truckItems;
    engine::ParticleSystem* m_siteParticle = nullptr;
    // View 7: hole k's particles are at index k - 1.
    std::array<engine::ParticleSystem*, 8> m_holeParticles{};
    engine::ProgressBar* m_grassBar = nullptr;
    engine::Sprite* m_dragProxy = nullptr;
    engine::Sprite* m_touchGate = nullptr;
    TouchGate m_gate;
    engine::Sprite* m_menuTab = nullptr;
    ExitPopup* m_popup = nullptr;
    Hand_Indication* m_hint = nullptr;
    PA_Trucks* m_vehicles = nullptr;
    // The last touch, in this layer's space.
    engine::Vec2 m_touchPoint;
};
