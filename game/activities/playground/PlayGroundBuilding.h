#pragma once

// The playground: category 2 of the game, eight views in which construction vehicles clear an
// old lot and build a playground on it. One PlayGroundBuilding is made for each view the child
// plays; PlayGroundVar (1 to 8) says which.
//
// Every view runs the same way: its vehicle drives onto the lot while, at 1.4 s, the jigsaw of
// that vehicle is pushed over the scene (the playground stands still until it pops, so the
// start sound plays 0.5 s after the puzzle comes back); the hint hand then shows the child
// where to tap or what to drag, and each step makes the vehicle do a piece of its job. The
// last step unlocks the next view and pushes the fuel station or the truck wash with the
// view's vehicle; that mini-game ends with its completion panel's Next, which opens the next
// view. Every mini-game is pushed over this scene.
//
// There is no touch gate: each view decides from its own marks (opacities, flags, running
// actions) whether a touch does anything. Some steps lock every touch of the game (menu tab and
// back key included) until their last action ends. The finger that picks a thing owns the drag:
// until the thing is placed or let go, other fingers touch nothing; a thing held when a
// mini-game covers the scene goes back to its place.
//
// Positions are design points in this layer's space. The layer is squeezed to 0.8 in the wide
// layout and scaled towards the bottom edge while a banner shows. The three vehicle layers and
// the hint layer are children at the origin, so a point of this layer is a point of theirs.

#include "engine/input/Touch.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

class ExitPopup;
class Hand_Indication;
class PA_Trucks;

class PlayGroundBuilding : public engine::Layer {
public:
    static constexpr int kViews = 8;
    // The opacity marks of things and vehicle layers: ready for the child's next action, used
    // up, and ready for a second stage.
    static constexpr uint8_t kUsable = 255;
    static constexpr uint8_t kRetired = 254;
    static constexpr uint8_t kSecondStage = 253;
    static constexpr float jigsawDelay = 1.4f;
    static constexpr float startSoundDelay = 0.5f;

    // A scene holding one PlayGroundBuilding for PlayGroundVar; a number outside 1 to 8 gets
    // the bare frame.
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<PlayGroundBuilding> create();

    // Sets up view `view` (1 to 8; any other number sets up nothing).
    void createView(int view);

    // Locks every touch and key of the game until TouchEnable. While this scene is covered by a
    // mini-game or left, the lock is lifted, so the next screen takes touches; it comes back
    // when the scene runs again with its step still going.
    void TouchDisable();
    void TouchEnable(float unused = 0);
    bool touchesLocked() const { return m_touchesLocked; }
    // "tap button.mp3" once.
    void TapSound();
    // Unlocks the next playground view.
    void ViewComplete();
    // Set WhichTruck to the vehicle of the view's row (a view without a vehicle for that game
    // leaves it) and push the mini-game over this scene. View 5's jigsaw shows the tipper (16)
    // until tipperDone, then 13; view 7's jigsaws show 11, then 16 (jigsawTurn 1), then 9 (any
    // other turn), and its fuel station 11 the first time and 9 afterwards.
    void OpenJigsaw();
    void OpenWashView();
    void OpenPetrolView();

    int currentView() const { return m_currentView; }
    engine::Sprite* background() const { return m_background; }
    engine::Sprite* menuTab() const { return m_menuTab; }
    ExitPopup* popup() const { return m_popup; }
    Hand_Indication* hint() const { return m_hint; }
    // Vehicle layer 1 to 3 (ClsK_PATruckObj, ClsK_PATruckObj2, ClsK_PATruckObj3), or null.
    PA_Trucks* vehicleLayer(int k) const;
    // Site item k (1 to 6) of views 1 and 2, or null.
    engine::Sprite* siteItem(int k) const;
    // Path-bed piece k (1 or 2) of view 4, or null.
    engine::Sprite* roadPart(int k) const;
    // View 5: path coat k (1 to 3: sand, cement, reinforcement), tipper load k (1 to 3), or
    // null; the finished path (views 5 and 6) and the sand's front edge.
    engine::Sprite* roadCoat(int k) const;
    engine::ProgressBar* truckLoad(int k) const;
    engine::Sprite* finishedRoad() const { return m_finishedRoad; }
    engine::Sprite* sandFront() const { return m_sandFront; }
    // View 5: the tipper's trips done, 0 to 2 (the third sets tipperDone instead).
    int tripCount() const { return m_tripCount; }
    // View 6: grass roll k (1 to 3) on the truck and its place on the lot, decoration k (1 to
    // 10) on the truck and its place on the lot, or null; the lawn.
    engine::Sprite* truckRoll(int k) const;
    engine::Sprite* siteRoll(int k) const;
    engine::Sprite* truckDecoration(int k) const;
    engine::Sprite* siteDecoration(int k) const;
    engine::ProgressBar* grassBar() const { return m_grassBar; }
    // View 6: the truck has taken the rolls away and the lawn may be unrolled.
    bool rollsDelivered() const { return m_rollsDelivered; }
    engine::Sprite* grassStrip() const { return m_grassStrip; }
    engine::ParticleSystem* siteParticle() const { return m_siteParticle; }
    // View 1: whether tap step k (1 to 5) has been taken; false for any other number.
    bool stepDone(int k) const;
    // Views 2, 7 and 8: the truck's or the lot's thing being dragged (0 when none), and how
    // many are placed (view 7: castle pieces, then the delivery truck's things).
    int pickedItem() const { return m_dragging ? m_pickedItem : 0; }
    int placedCount() const { return m_placedCount; }
    // Views 7 and 8: play structure k (1 to 6) on the lot, the toy that goes into the sand pit,
    // or null.
    engine::Sprite* groundObject(int k) const;
    engine::Sprite* pitItem() const { return m_pitItem; }
    // View 7: load k (1 or 2) on the crane's hook; the castle puzzle's popup, which holds
    // castle piece n (1 to 8) to drag, its outline on the castle and the part that shows there
    // once placed (all in the popup's space), or null; the piece being dragged (0 when none);
    // whether the puzzle is open and its pieces answer.
    engine::Sprite* hookLoad(int k) const;
    engine::Layer* castlePopup() const { return m_castlePopup; }
    engine::Sprite* castlePiece(int n) const;
    engine::Sprite* castleShadow(int n) const;
    engine::Sprite* castlePart(int n) const;
    int pickedPiece() const { return m_draggingPiece ? m_pickedPiece : 0; }
    bool castleOpen() const { return m_castleOpen; }
    // View 7: thing k (1 to 3) on the delivery truck, in the truck's layer (the third vehicle
    // layer), or null.
    engine::Sprite* groundItem(int k) const;
    // View 8: flower pot k (1 to 5; 5 is the last play structure) on the delivery truck, in
    // its layer, and its place on the lot, or null.
    engine::Sprite* truckPot(int k) const;
    engine::Sprite* sitePot(int k) const;

    // The hidden vehicle marks of views 5 and 7, which choose the mini-games' vehicles.
    int jigsawTurn = 0;
    int fuelTurn = 0;
    int tipperDone = 0;

    void onEnter() override;
    void onExit() override;

protected:
    PlayGroundBuilding();

private:
    // A view is a row: its set-up and its branches of the three touch handlers, null where the
    // view has none. The table (PlaygroundViews.cpp) has a row for every view.
    struct ViewRow {
        void (PlayGroundBuilding::*setUp)() = nullptr;
        void (PlayGroundBuilding::*began)() = nullptr;
        void (PlayGroundBuilding::*moved)() = nullptr;
        void (PlayGroundBuilding::*ended)() = nullptr;
    };
    static const std::array<ViewRow, kViews> kViewRows;
    // The row of view `view`, or null outside 1 to 8.
    static const ViewRow* viewRow(int view);

    void onTouch(const engine::Touch& touch, void (PlayGroundBuilding::*ViewRow::*branch)());

    // The patterns the views are written in.
    // The view's site picture on `parent` (the scene when null), then the start sequence: the
    // jigsaw at 1.4 s and, with `startSound`, the start sound 0.5 s after it pops.
    void startView(const char* backgroundImage, engine::Node* parent = nullptr,
                   bool startSound = true);
    // Vehicle `vehicle` on vehicle layer `layer` (1 to 3), which waits at `start`.
    PA_Trucks* buildVehicle(int vehicle, engine::Vec2 start, int layer = 1);
    // Part slot `slot` of the vehicle built on layer `layer` (part slot + 1 of its assembly).
    engine::Sprite* part(int slot, int layer = 1) const;
    // A load `image` in a tipper's body part `body`, behind its rim, `percentage` full; it
    // empties towards the tailgate as the percentage falls.
    engine::ProgressBar* addTipperLoad(engine::Sprite* body, const char* image, float percentage);
    // The hand tapping at the first vehicle layer's position plus `offset`, a point on the
    // vehicle's drawing.
    void showVehicleTapHint(engine::Vec2 offset = {400, 400});
    // The hand sliding from `from` to `to` at `scale`, `repeat` times (-1: until hidden);
    // upright, or pointing down where the upright hand would hang out of the window at `to`.
    void showSlideHint(engine::Vec2 from, engine::Vec2 to, float scale = 1, int repeat = -1);
    // Where `thing` is drawn, as a point of this layer (whatever node holds it).
    engine::Vec2 onLot(const engine::Node* thing) const;
    // Of `things`, the number (from 1) of the front-most one that the child can see, that is
    // usable and whose box holds `point` (in the things' parent's space); 0 when none.
    static int frontMostUsable(std::span<engine::Sprite* const> things, engine::Vec2 point);
    // Whether the child has dragged `held` off the place where it rode (its box there, the
    // thing's middle at `home`, in its parent's space): until then no place takes it, so a
    // thing whose place reaches over the truck is not placed by a mere touch.
    static bool draggedOffHome(const engine::Sprite* held, engine::Vec2 home);
    // Whether a thing is being dragged in the current view. One finger owns a drag: while it
    // lasts, the other fingers touch nothing.
    bool dragInProgress() const;
    // The last touch lies on the first vehicle layer, which runs no action.
    bool touchOnIdleVehicle() const;
    // Runs the vehicle's part animation forever on part slot `slot`.
    void animatePart(int slot);
    // The dust at `at`, started again.
    void dustAt(engine::Vec2 at);
    void celebrate(float delay);
    // Part slots of the vehicle on layer `layer` that turn by `degrees` every `period`
    // seconds, forever.
    void spinWheels(std::initializer_list<int> slots, double period, float degrees = 360,
                    int layer = 1);
    // Stops every action of those part slots.
    void stopParts(std::initializer_list<int> slots, int layer = 1);
    // The end of a view, as an action: stops the part slots, starts the celebration after
    // `celebrationDelay`, and 0.5 s later unlocks the next view and opens the closing mini-game
    // (OpenWashView or OpenPetrolView).
    engine::Ref<engine::Action> completion(std::initializer_list<int> stoppedSlots,
                                           float celebrationDelay,
                                           void (PlayGroundBuilding::*openClosing)());

    // The views: their set-ups and touch branches (rows of the table).
    void setUPView1();
    void setUPView2();
    void setUPView3();
    void setUPView4();
    void setUPView5();
    void setUPView6();
    void setUPView7();
    void setUPView8();
    void view1Began();
    void view2Began();
    void view2Moved();
    void view2Ended();
    void view3Began();
    void view4Began();
    void view5Began();
    void view5Trip(int trip);
    void view5Roll();
    void view6Began();
    void view6Moved();
    void view6Ended();
    void ShowHintV6(int kind);
    void view6PlaceRoll(size_t site);
    void view6PlaceDecoration();
    // The delivery truck drives on by (950, 0) over 5 s with turning wheels, then `arrived`.
    void view6DriveOn(float wait, std::function<void()> arrived);
    void ShowHintV2(int kind);
    void view7Began();
    void view7Moved();
    void view7Ended();
    bool view7Crane();
    // The crane sets `load` from its hook down where `structure` stands.
    void view7SetDown(engine::Sprite* load, engine::Sprite* structure);
    void view7OpenCastle();
    void view7Tipper();
    void view7PlacePiece();
    void view7PlaceItem();
    // The next castle piece to place, from where it waits to its outline.
    void castleHint();
    void view8Began();
    void view8Moved();
    void view8Ended();
    void ShowHintV8(int kind);
    // The lawn (the grass bar, `percentage` laid) and the finished path.
    void addLawnAndPath(float percentage);
    // The finished lawn under views 7 and 8: the lawn, the path and the ten decorations.
    void addFinishedLawn();
    void view1Drive(float wait, engine::Vec2 by, float seconds, std::function<void()> arrived);

    int m_currentView = 0;
    // The vehicle built on each vehicle layer by buildVehicle.
    std::array<int, 3> m_vehicleNumbers{};
    bool m_touchesLocked = false;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_menuTab = nullptr;
    ExitPopup* m_popup = nullptr;
    Hand_Indication* m_hint = nullptr;
    std::array<PA_Trucks*, 3> m_vehicleLayers{};
    // The last touch: in this layer's space, and in the spaces of vehicle layers 1 and 3.
    engine::Vec2 touchLocation;
    engine::Vec2 touchInLayer1;
    engine::Vec2 touchInLayer3;

    // View members.
    engine::Layer* m_viewLayer = nullptr;
    std::array<engine::Sprite*, 6> m_siteItems{};
    std::array<engine::Vec2, 6> m_itemHomes{};
    std::array<bool, 5> m_stepDone{};
    bool m_dragging = false;
    int m_pickedItem = 0;
    int m_placedCount = 0;
    engine::ParticleSystem* m_siteParticle = nullptr;
    engine::Sprite* m_grassStrip = nullptr;
    engine::Sprite* m_grassPile = nullptr;
    std::array<engine::Sprite*, 2> m_roadParts{};
    std::array<engine::Sprite*, 3> m_roadCoats{};
    std::array<engine::ProgressBar*, 3> m_truckLoads{};
    std::array<engine::ParticleSystem*, 3> m_loadParticles{};
    engine::Sprite* m_sandFront = nullptr;
    engine::Sprite* m_finishedRoad = nullptr;
    int m_tripCount = 0;
    engine::ProgressBar* m_grassBar = nullptr;
    std::array<engine::Sprite*, 3> m_truckRolls{};
    std::array<engine::Sprite*, 3> m_siteRolls{};
    bool m_draggingRoll = false;
    int m_pickedRoll = 1;
    bool m_rollsDelivered = false;
    std::array<engine::Sprite*, 10> m_truckDecorations{};
    std::array<engine::Sprite*, 10> m_siteDecorations{};
    std::array<engine::Sprite*, 6> m_groundObjects{};
    engine::Sprite* m_pitItem = nullptr;
    std::array<engine::Sprite*, 2> m_hookLoads{};
    engine::Layer* m_castlePopup = nullptr;
    std::array<engine::Sprite*, 8> m_castleShadows{};
    std::array<engine::Sprite*, 8> m_castleParts{};
    std::array<engine::Sprite*, 8> m_castlePieces{};
    bool m_draggingPiece = false;
    int m_pickedPiece = 0;
    bool m_castleOpen = false;
    std::array<engine::Sprite*, 3> m_groundItems{};
    std::array<engine::Sprite*, 5> m_truckPots{};
    std::array<engine::Sprite*, 5> m_sitePots{};
    // The finger that holds the drag in progress.
    std::optional<int> m_dragFinger;
};
