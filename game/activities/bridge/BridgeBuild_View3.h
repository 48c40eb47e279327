#pragma once

// The bridge: category 3 of the game, twelve sub-views that build one bridge over a river,
// stage by stage. One BridgeBuild_View3 is made for each sub-view the child plays;
// BridgeSubView (1 to 12) says which. Each sub-view shows all earlier stages as finished
// scenery and lets the child do one stage with one or two vehicles, most of it twice: on the
// left bank (bridgeSide 1), then on the right (bridgeSide 2).
//
// The site is one wide layer (worldLayer): two river-valley backgrounds side by side, the
// second mirrored, the river between them, and every stage's sprites; sub-views pan the view
// by moving it. The vehicles live on their own layer, which does not move with the site.
// Positions of site things are in worldLayer's space, of vehicles in the vehicle layer's.
//
// Touches are ignored while the first background runs any action (the touch gate): a step
// that must not be interrupted runs a plain delay on it, and every opening sequence runs on
// it. A site object or vehicle part can be used while its opacity is exactly kUsable; using it
// sets kRetired, which looks the same. Whatever the child drags goes through one drag step,
// driven by each sub-view's list of drags; one finger owns a drag, and a touch the system
// takes away is a drop. The menu tab and the back key open the exit popup, which is drawn over
// everything of the site; its yes stops everything of the site and goes back to the sub-level
// screen.
//
// Every sub-view but 1 and 10 pushes the jigsaw of its vehicle at 1.7 s. The last step of a
// sub-view unlocks the next one, celebrates and pushes the closing truck wash or fuel station,
// whose own completion panel leads on.

#include "engine/input/Touch.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/MiniGameTable.h"
#include "game/activities/common/SceneFrame.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class ExitPopup;
class PA_Trucks;
class SettingPanel;

class BridgeBuild_View3 : public engine::Layer {
public:
    static constexpr int kSubViews = 12;
    // Opacity marks of site objects and vehicle parts.
    static constexpr uint8_t kUsable = 255;
    static constexpr uint8_t kRetired = 254;
    static constexpr float jigsawDelay = 1.7f;
    // The action tag of a vehicle's moving parts (wheels, its own animation) while it drives.
    static constexpr int kDriveTag = 3101;
    // worldLayer's place when the whole river shows.
    static constexpr engine::Vec2 kWorldHome{-650, 0};
    // Sub-view 10: the local z-order of the posts' board on the scene layer, and of its drag
    // hint over it.
    static constexpr int kBoard = 10;
    static constexpr int kOverTheBoard = 11;

    // A scene holding one BridgeBuild_View3 for BridgeSubView; a number outside 1 to 12 gives
    // the frame alone.
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<BridgeBuild_View3> create();

    // How a sub-view's vehicles come onto the site when TruckEnter runs, per bank. A vehicle
    // entry names the vehicle (0: no entry), the part its own animation runs on, the parts
    // that turn (first to last) by `wheelDegrees` every `wheelPeriod`, the holder's scale
    // (scaleX 0 keeps it), where the holder starts (if it is put anywhere) and where it goes
    // in `holderSeconds` (Stay: it does not move). The site pans to `worldTo` when given.
    // The arrival step runs when the longest of these moves ends.
    enum class Goal { Stay, EntryTarget, Target1, Target2, SideTarget };
    struct VehicleEntry {
        int vehicle = 0;
        int animatedPart = 0;
        int firstWheel = 0;
        int lastWheel = 0;
        float wheelDegrees = 0;
        double wheelPeriod = 0;
        float scaleX = 0;
        std::optional<engine::Vec2> startAt = std::nullopt;
        Goal goal = Goal::Stay;
        double holderSeconds = 0;
    };
    struct Entrance {
        std::array<VehicleEntry, 2> vehicles{};
        std::optional<engine::Vec2> worldTo = std::nullopt;
        double worldSeconds = 0;
        // The seconds until the arrival step.
        double duration() const;
    };
    // The entrance of sub-view `view` on bank `side` (1 or 2); null outside 1 to 12.
    static const Entrance* entrance(int view, int side);
    // Which vehicle each mini-game shows from each sub-view.
    static std::span<const MiniGameVehicles> miniGameVehicles();
    // The vehicle of the jigsaw that sub-view `view` pushes while bridgeSide is `side`.
    static int jigsawVehicle(int view, int side);

    // Drives the sub-view's vehicle onto the site (its entrance above, "TruckStartSound.mp3"
    // looping) and runs the sub-view's arrival step when it is there. Does nothing outside
    // sub-views 1 to 12.
    void TruckEnter();
    // Set WhichTruck by the table of mini-game vehicles and push the mini-game over the site.
    void JigsawOpen();
    void TruckWashOpen();
    void PetrolViewOpen();
    // Round mark n (1 to 11; others do nothing) moves to `at` (site point) and shows.
    void ShowRoundIndication(int n, engine::Vec2 at);
    // All eleven marks are parked and hidden.
    void HideRoundIndication();
    // The looping drag hint of movingHand from `from` to `to`: site points, or in sub-view 10
    // points of the scene layer, where the posts' board is.
    void CallIndication(engine::Vec2 from, engine::Vec2 to);
    void HideIndication();
    // Not final: a sparkle at `at` (site point) with one of the twelve praise voices. Final:
    // the falling stars with "ending particle.mp3".
    void Tool_Complete_Particle(engine::Vec2 at, bool isFinal);
    // Raises the stored progress of the bridge to BridgeSubView + 1.
    void ViewComplete();

    int subView() const { return m_subView; }
    int bridgeSide() const { return m_bridgeSide; }
    bool touchGateRunning() const { return m_gate.isHolding(); }
    engine::Layer* worldLayer() const { return m_worldLayer; }
    engine::Sprite* siteBackground(int k) const {
        return m_siteBackgrounds[static_cast<size_t>(k)];
    }
    engine::ProgressBar* grassBar(int k) const { return m_grassBars[static_cast<size_t>(k)]; }
    engine::Sprite* menuTab() const { return m_menuTab; }
    engine::Sprite* vehicleHand() const { return m_vehicleHand; }
    engine::Sprite* siteHand() const { return m_siteHand; }
    engine::Sprite* movingHand() const { return m_movingHand.hand(); }
    ExitPopup* popup() const { return m_popup; }
    SettingPanel* settingPanel() const { return m_settingPanel; }
    PA_Trucks* vehicles() const { return m_vehicles; }
    // Part k (from 1) of vehicle v, or null when it is not on the site.
    engine::Sprite* part(int vehicle, int k) const;
    // Sub-views 2 and 3: the hole of bank s (1 or 2); sub-view 3: the foundation of bank s.
    engine::Sprite* groundHole(int side) const {
        return m_groundHoles[static_cast<size_t>(side - 1)];
    }
    engine::Sprite* foundation(int side) const {
        return m_foundations[static_cast<size_t>(side - 1)];
    }
    // Sub-views 3 and 6: the concrete running from the mixer's chute.
    engine::ParticleSystem* chuteParticle() const { return m_chuteParticle; }
    engine::Vec2 vehicleTarget(int side) const {
        return m_vehicleTargets[static_cast<size_t>(side - 1)];
    }
    // The vehicle part the child taps or drags from in the current step, usable or not: in
    // sub-view 1 the hammer's cab while it is usable, else the grass carrier's bed; in 2 and 3
    // the machine's cab or drum; in 4 the tipper's body; in 5 the crane truck; in 6 the tipper
    // (bridgeSide 1) or the mixer (2) that waits for its tap; in 7 and 8 the tipper's body; in
    // 9 the roller's cab; in 10 the crane truck; in 11 the delivery truck's load deck; in 12
    // the digger's cab; null in others.
    engine::Sprite* stepPart() const;

    // Sub-view 4: the pillar of bank s (1 or 2) and the plastering float that raises it.
    engine::Sprite* pillar(int side) const { return m_pillars[static_cast<size_t>(side - 1)]; }
    engine::Sprite* plasterTool() const { return m_plasterTool; }
    // Sub-view 5: middle divider k (1 the upper, 2 the lower), the one on the crane's hook,
    // the hammer, the spare arrow over divider k.
    engine::Sprite* divider(int k) const { return m_dividers[static_cast<size_t>(k - 1)]; }
    engine::Sprite* carriedDivider() const { return m_carriedDivider; }
    engine::Sprite* hammer() const { return m_hammer; }
    engine::Sprite* dividerArrow(int k) const { return m_spareArrows[static_cast<size_t>(k - 1)]; }
    int stepCount() const { return m_stepCount; }
    // Sub-view 6: the laid beam (hidden until laid), its plaster (the beam's drop zone), the
    // beam on the tipper's body and the one under the finger.
    engine::Sprite* beamSlot() const { return m_beamSlot; }
    engine::Sprite* plasteredBeam() const { return m_plasteredBeam; }
    engine::Sprite* carriedBeam() const { return m_carriedBeam; }
    engine::Sprite* flyingBeam() const { return m_flyingBeam; }
    // Sub-views 7 and 8: the deck's plaster (rubbed on in 7, finished in 8) and the float that
    // rubs it on.
    engine::Sprite* deckPlaster() const { return m_deckPlaster; }
    engine::Sprite* deckTool() const { return m_deckTool; }
    // Sub-view 8: the concrete road, growing from the right behind the tipper.
    engine::ProgressBar* roadBar() const { return m_roadBar; }
    // Sub-view 9: the concrete the roller scrapes away, the surface it reveals, the centre
    // line and the tool that paints it.
    engine::Sprite* rccRoad() const { return m_rccRoad; }
    engine::Sprite* roadPlaster() const { return m_roadPlaster; }
    engine::ProgressBar* lineBar() const { return m_lineBar; }
    engine::Sprite* lineTool() const { return m_lineTool; }
    // Whether a finger is dragging something over the site now.
    bool dragHeld() const { return m_heldDrag.has_value(); }

    // Sub-view 10: the posts' board over the site (on the scene layer, in its points): its
    // veil, the board, the railing picture, slot k (1 to 16) where a post goes and post k
    // the child drags; the post the drag hint starts on now (null once all are in); the road
    // divider of bank s (1 or 2) and the one on the crane's hook. From sub-view 10 on, the
    // railing along both kerbs of the site's bridge (shown once the posts are in).
    engine::Sprite* postShade() const { return m_postShade; }
    engine::Sprite* postPopup() const { return m_postPopup; }
    engine::Sprite* postSlot(int k) const { return m_postSlots[static_cast<size_t>(k - 1)]; }
    engine::Sprite* post(int k) const { return m_posts[static_cast<size_t>(k - 1)]; }
    engine::Sprite* duePost() const;
    engine::Sprite* roadDivider(int side) const {
        return m_roadDividers[static_cast<size_t>(side - 1)];
    }
    engine::Sprite* carriedRoadDivider() const { return m_carriedRoadDivider; }
    engine::Sprite* railing() const { return m_railing; }

    // Sub-view 11: the delivery truck brings what stands along the road in five trips: the
    // street lights of the left bank, its trees, the lights and trees of the right bank, and
    // the two roadside trees. Each kind has its spots on the site (lights 1 and 2 on the left
    // bank, 3 and 4 on the right; trees 1 to 3 left, 4 to 6 right; roadside trees 1 and 2),
    // its items on the truck's load deck and the one under the finger.
    enum class Load { Lights, Trees, RoadsideTrees };
    // What the truck carries on this trip.
    Load load() const;
    // Spot k (from 1) and the item k (from 1) on the truck, of a kind.
    engine::Sprite* spot(Load kind, int k) const;
    engine::Sprite* truckItem(Load kind, int k) const;
    // The number of the next item on the truck (from 1).
    int loadIndex() const { return m_loadIndex; }
    // The spots of a kind that this trip fills: the bank's lights or trees, or both roadside
    // trees.
    std::span<engine::Sprite* const> tripSpots(Load kind) const;

    // Sub-view 12, below the bridge (seen once the site has moved up by a screen): river bed k
    // (1 dry, 2 under water), waterfall k (1 to 4) from the gate in the dam wall,
    // the sand heap the digger scoops, the sand it loads onto the truck, the gate's lever and
    // the water the open gate lets through; the scoops done (0 to 2). The river, which flows
    // once the gate is open.
    engine::Sprite* riverBed(int k) const { return m_riverBed[static_cast<size_t>(k - 1)]; }
    engine::Sprite* waterfall(int k) const { return m_waterfalls[static_cast<size_t>(k - 1)]; }
    engine::Sprite* sandHeap() const { return m_sandHeap; }
    engine::Sprite* sandLoad() const { return m_sandLoad; }
    engine::Sprite* gateLever() const { return m_gateLever; }
    engine::ParticleSystem* waterParticle() const { return m_waterParticle; }
    int scoops() const { return m_scoops; }
    engine::Sprite* riverSprite() const { return m_riverSprite; }

    // Sub-view 1, clearing the site. Litter item n (1 to 11), the rock k (1 or 2) once cracked,
    // the grass target k (1 to 3, the second the middle one) of bank 1 (left) or 2 (right).
    engine::Sprite* litterItem(int n) const { return m_litterItems[static_cast<size_t>(n - 1)]; }
    engine::Sprite* crackedStone(int k) const {
        return m_crackedStones[static_cast<size_t>(k - 1)];
    }
    engine::Sprite* grassTarget(int bank, int k) const {
        return m_grassTargets[static_cast<size_t>(bank - 1)][static_cast<size_t>(k - 1)];
    }
    engine::Sprite* stoneTool() const { return m_stoneTool; }
    engine::Sprite* dropArrow() const { return m_dropArrow; }
    engine::Sprite* dragRoll() const { return m_dragRoll; }
    // The bank the grass rolls go to now: 1 while grassOnLeft, else 2.
    int grassBank() const { return m_grassOnLeft ? 1 : 2; }
    // Tag of a thing under the finger.
    static constexpr int kDragging = 1;
    // A grass target that has taken its roll.
    static constexpr uint8_t kRollPlaced = 253;

protected:
    BridgeBuild_View3();
    // A mini-game pushed over the site, or the way out, drops what a finger carries.
    void onExit() override;

private:
    // A sub-view is a row: its creation branch (which also lists its drags, m_drags), the
    // arrival step of TruckEnter, what its entrance does beyond the table's moves, and its
    // taps when a touch begins (null where it has none). Moves and ends of touches belong to
    // the drag step alone.
    struct SubViewRow {
        void (BridgeBuild_View3::*create)() = nullptr;
        void (BridgeBuild_View3::*arrived)() = nullptr;
        void (BridgeBuild_View3::*entering)() = nullptr;
        void (BridgeBuild_View3::*began)() = nullptr;
    };
    static const std::array<SubViewRow, kSubViews> kSubViewRows;
    static const SubViewRow* subViewRow(int view);

    // One thing the child drags in a sub-view, for the frame's drag step; the sub-view's
    // creation branch lists its drags in m_drags, tried in that order. A touch that begins
    // where `pick` finds a usable thing picks it (the tap sound, then `picked`); the thing, or
    // the `proxy` put under the finger in its place, is carried at the finger plus
    // `carryOffset`, and the touch probe follows at the finger plus `probeOffset` where one is
    // given. On every move `target` names what the carried thing is over now (null: nothing)
    // and `reached` acts on it; the drag is over once `reached` clears the carried thing's
    // tag. Let go anywhere else, or taken away by the system, the carried thing goes back to
    // where it was picked up in 0.5 s with "Panel Exit.mp3" while touches are held 0.6 s:
    // `dropped` runs at once, `back` once it is there. The carried thing is passed to each.
    struct DragRow {
        std::function<engine::Sprite*()> pick;
        engine::Sprite* proxy = nullptr;
        engine::Vec2 carryOffset{};
        std::optional<engine::Vec2> probeOffset = std::nullopt;
        // The thing lies on the scene layer over the site (the posts' board), and is carried
        // in the scene layer's points rather than the site's.
        bool overTheSite = false;
        std::function<void(engine::Sprite*)> picked = {};
        std::function<engine::Sprite*(engine::Sprite*)> target = {};
        std::function<void(engine::Sprite*)> reached = {};
        std::function<void(engine::Sprite*)> dropped = {};
        std::function<void(engine::Sprite*)> back = {};
    };
    // The drag under way: its row, the thing carried and the one finger that owns it.
    struct HeldDrag {
        const DragRow* row = nullptr;
        engine::Sprite* carried = nullptr;
        int finger = 0;
    };
    enum class Phase { Began, Moved, Ended };

    void buildFrame();
    void buildControls();
    void onTouch(const engine::Touch& touch, Phase phase);
    // The drag step: a touch beginning on a usable thing of m_drags picks it (false: none
    // there); moves and the end of the owning finger carry and drop it. A quiet drop (the
    // finger lifted while the gate held, or the site covered by a mini-game) puts the thing
    // back at once, without the sound or the pause.
    bool pickDrag(int finger);
    void moveDrag();
    void dropDrag(bool quietly);
    // The usable site object under the last touch (its bounding box in worldLayer's space
    // holds the site point), or null.
    engine::Sprite* onSite(engine::Sprite* thing) const;
    // A tool the child picks up stops pulsing and is held at its own size.
    static void liftTool(engine::Sprite* tool);
    // One rub of a tool over a picture it plasters on: the brush sound (again at most every
    // 1.5 s, timed on the touch probe) and the picture 2 more opaque; true once it is 250 or
    // more, which counts as finished.
    bool rubOnce(engine::Sprite* growing);
    // The site point of the last touch: the touch in worldLayer's space.
    engine::Vec2 sitePoint() const;
    // Where a drag carries its thing now: the site point, or the touch in the scene layer's
    // points for a thing over the site.
    engine::Vec2 dragPoint(const DragRow& drag) const;
    // The tap test of a vehicle part: the last touch lies on it and it is usable.
    bool tapped(const engine::Sprite* part) const;
    // The tap step on a vehicle part: when tapped, the vehicle's hand hides, the part is used
    // up (so the step cannot be taken twice) and the tap sounds. Returns whether it was taken.
    bool takeTapOn(engine::Sprite* part);
    // Runs `then` after `seconds` on the touch gate, which holds the touches meanwhile.
    void onGate(double seconds, std::function<void()> then);
    // After `seconds` the falling stars, a second later the unlock and the closing mini-game.
    void finishWith(MiniGame closing);
    void armGate(float seconds) { m_gate.arm(seconds); }
    engine::Layer* buildVehicle(int vehicle, engine::Vec2 at);
    // A vehicle has arrived: it stands still and silent, the hand shows at `hand` (vehicle
    // layer) and its part k waits for the child's tap.
    void waitForTap(int vehicle, int k, engine::Vec2 hand);
    // What the tipper (vehicle 16) carries in its body (part 4): `image`, seen from the side it
    // drives, behind the body's rim.
    engine::Sprite* loadTipper(const char* image);
    void fillGrass();

    // Sub-view 1: litter into the bin, the hammer on the two rocks, the rubble carried off,
    // the grass rolled out on both banks.
    void createSubView1();
    void arrivedSubView1();
    void beganSubView1();
    void addClearingDrags();
    void showLitterMarks();
    void litterBinned();
    void rockCracked();
    void hammerLeft();
    void rubbleLoaded(int k);
    void startGrassCarrier();
    void carrierArrived(engine::Vec2 hand);
    void rollPlaced(engine::Sprite* target);
    void rollOut(int bank);
    // The targets of the current bank that have no roll yet are shown or hidden.
    void showFreeTargets(bool shown);
    // Sub-views 2 and 3: the digger's and the mixer's cycle, once per bank.
    void createSubView2();
    void createSubView3();
    void enteringSubView3();
    void arrivedSubView2();
    void arrivedSubView3();
    void beganSubView2();
    void beganSubView3();
    void holeDug();
    void foundationPoured();
    // The vehicle leaves bank 1 for bank 2 (TruckEnter again) or leaves the site after bank 2
    // and the sub-view ends; `leaveScale` is its horizontal scale on the way in to bank 2,
    // `seconds` the time of each drive off.
    void leaveBank(int vehicle, float leaveScale, double seconds);
    // Sub-view 4: the tipper brings the cement to each foundation, and the child rubs the
    // plastering float over it until its pillar stands.
    void createSubView4();
    void arrivedSubView4();
    void beganSubView4();
    void pillarRaised();
    // The pillars of both banks as sub-view 4 left them, at `opacity`.
    void addPillars(uint8_t opacity);
    // The two middle dividers, `drop` points below where the crane sets them down.
    void addDividers(float drop, bool shown);
    // Sub-view 5: the crane sets each middle divider on the river's pier, one per trip, and
    // the child hammers both down.
    void createSubView5();
    void enteringSubView5();
    void arrivedSubView5();
    void beganSubView5();
    void dividerSet();
    void dividerHammered(int k);
    void showDividerArrows(bool shown);
    void showHandOnHammer();
    // Sub-view 6: the tipper lays the cross beam, the mixer plasters it.
    void createSubView6();
    void arrivedSubView6();
    void beganSubView6();
    void beamLaid();
    void beamPlastered();
    // Stops the parts of `vehicle` that turn or animate while it drives.
    void stopDriving(int vehicle);
    // The finished bridge as far as sub-view 6 left it: both pillars, the two middle dividers
    // driven down and, when `withBeam`, the plastered cross beam.
    void addFinishedPiers(bool withBeam);
    // Sub-view 7: the tipper brings the cement, the child rubs the float over the deck.
    void createSubView7();
    void arrivedSubView7();
    void beganSubView7();
    void deckPlastered();
    // Sub-view 8: the tipper pours the concrete road in one drive across the deck.
    void createSubView8();
    void arrivedSubView8();
    void beganSubView8();
    void roadPoured();
    // Sub-view 9: the roller scrapes the road on each half, then the child paints the centre
    // line in three strokes.
    void createSubView9();
    void arrivedSubView9();
    void beganSubView9();
    void roadScraped();
    void paintStroke();
    // The line tool waits where it stands for the next stroke, with the hand on it.
    void lineToolWaits();
    // The road as sub-view 9 left it, on the finished piers: its surface and its lines; the
    // piers and the road drawn at `globalZ`.
    void addFinishedRoad(int globalZ);
    // The railing along both kerbs, at `opacity`; and the two road dividers, shown or hidden.
    void addRailing(uint8_t opacity);
    void addRoadDividers(bool shown);
    // Sub-view 10: the child fits the sixteen railing posts on the board, then the crane sets
    // the two road dividers on the road.
    void createSubView10();
    void enteringSubView10();
    void arrivedSubView10();
    void beganSubView10();
    void addPostBoard();
    // The drag hint from the due post to its socket, over the board.
    void showPostHint();
    void postFitted(engine::Sprite* slot);
    void showFreeSlots(bool shown);
    void postsFitted();
    void roadDividerSet();
    // Sub-view 11: lights and trees from the delivery truck, each placed by the child.
    void createSubView11();
    // The lights and trees of both banks and the roadside trees at their spots: finished, as
    // sub-view 11 leaves them, or hidden spots that wait for them.
    void addRoadsideThings(bool finished);
    void enteringSubView11();
    void arrivedSubView11();
    void showFreeSpots(Load kind, bool shown);
    std::span<engine::Sprite* const> spotsOf(Load kind) const;
    std::span<engine::Sprite* const> truckItemsOf(Load kind) const;
    // The item under the finger, of a kind.
    engine::Sprite* draggedItem(Load kind) const;
    void itemPlaced(Load kind, engine::Sprite* at);
    // The truck is empty: it drives off, out of the window, and comes back with the next load,
    // or the sub-view ends.
    void tripDone(Load kind);
    // Sub-view 12: the digger clears the sand below the bridge in two scoops onto the truck,
    // the child opens the water gate and both vehicles drive home over the bridge.
    void createSubView12();
    void arrivedSubView12();
    void beganSubView12();
    void addRiverBed();
    void scoop();
    void sandCleared();
    void gateOpened();
    void driveHome();

    int m_subView = 0;
    int m_bridgeSide = 1;
    SettingPanel* m_settingPanel = nullptr;
    engine::Sprite* m_menuTab = nullptr;
    engine::Layer* m_worldLayer = nullptr;
    std::array<engine::Sprite*, 2> m_siteBackgrounds{};
    std::array<engine::ProgressBar*, 2> m_grassBars{};
    engine::Sprite* m_riverSprite = nullptr;
    PA_Trucks* m_vehicles = nullptr;
    engine::Sprite* m_vehicleHand = nullptr;
    engine::Sprite* m_siteHand = nullptr;
    DragHint m_movingHand;
    std::array<engine::Sprite*, 11> m_roundMarks{};
    std::array<engine::Sprite*, 2> m_spareArrows{};
    engine::Sprite* m_dropArrow = nullptr;
    engine::Sprite* m_touchProbe = nullptr;
    PraiseBurst m_praise;
    ExitPopup* m_popup = nullptr;
    TouchGate m_gate;
    engine::Vec2 m_touchLocation;
    engine::Vec2 m_entryTarget;
    std::array<engine::Vec2, 2> m_vehicleTargets{};

    engine::Vec2 m_dragStart;
    std::array<engine::Sprite*, 11> m_litterItems{};
    std::array<engine::Sprite*, 11> m_binItems{};
    engine::Sprite* m_dustbin = nullptr;
    int m_pickedItem = 1;
    int m_stepCount = 0;
    std::array<engine::Sprite*, 2> m_stones{};
    std::array<engine::Sprite*, 2> m_crackedStones{};
    std::array<engine::ParticleSystem*, 2> m_crackParticles{};
    int m_stoneIndex = 1;
    engine::Sprite* m_stoneTool = nullptr;
    std::array<engine::Sprite*, 2> m_toolStones{};
    std::array<std::array<engine::Sprite*, 3>, 2> m_grassTargets{};
    std::array<engine::Sprite*, 3> m_truckRolls{};
    engine::Sprite* m_dragRoll = nullptr;
    int m_rollsLeft = 3;
    bool m_grassOnLeft = true;

    std::array<engine::Sprite*, 2> m_groundHoles{};
    std::array<engine::ParticleSystem*, 2> m_clayParticles{};
    std::array<engine::Sprite*, 2> m_foundations{};
    engine::ParticleSystem* m_chuteParticle = nullptr;

    std::array<engine::Sprite*, 2> m_pillars{};
    engine::Sprite* m_plasterTool = nullptr;
    std::array<engine::Sprite*, 2> m_dividers{};
    engine::Sprite* m_carriedDivider = nullptr;
    engine::Sprite* m_hammer = nullptr;
    engine::Sprite* m_beamSlot = nullptr;
    engine::Sprite* m_plasteredBeam = nullptr;
    engine::Sprite* m_carriedBeam = nullptr;
    engine::Sprite* m_flyingBeam = nullptr;

    engine::Sprite* m_deckPlaster = nullptr;
    engine::Sprite* m_deckTool = nullptr;
    engine::ProgressBar* m_roadBar = nullptr;
    engine::ParticleSystem* m_rccParticle = nullptr;
    engine::Sprite* m_roadPlaster = nullptr;
    engine::Sprite* m_rccRoad = nullptr;
    engine::ProgressBar* m_lineBar = nullptr;
    engine::Sprite* m_lineTool = nullptr;

    engine::Sprite* m_postShade = nullptr;
    engine::Sprite* m_postPopup = nullptr;
    engine::Sprite* m_postPicture = nullptr;
    std::array<engine::Sprite*, 16> m_postSlots{};
    std::array<engine::Sprite*, 16> m_posts{};
    std::array<engine::Sprite*, 2> m_roadDividers{};
    engine::Sprite* m_carriedRoadDivider = nullptr;
    engine::Sprite* m_railing = nullptr;

    std::array<engine::Sprite*, 4> m_lightSpots{};
    std::array<engine::Sprite*, 6> m_treeSpots{};
    std::array<engine::Sprite*, 2> m_sideTreeSpots{};
    std::array<engine::Sprite*, 2> m_truckLights{};
    std::array<engine::Sprite*, 3> m_truckTrees{};
    std::array<engine::Sprite*, 2> m_truckSideTrees{};
    engine::Sprite* m_dragLight = nullptr;
    engine::Sprite* m_dragTree = nullptr;
    engine::Sprite* m_dragSideTree = nullptr;
    int m_loadIndex = 1;
    bool m_carryingTrees = false;
    bool m_sideTreeTrip = false;
    bool m_rightBankSpots = false;

    std::array<engine::Sprite*, 2> m_riverBed{};
    std::array<engine::Sprite*, 4> m_waterfalls{};
    engine::Sprite* m_sandHeap = nullptr;
    engine::Sprite* m_sandLoad = nullptr;
    engine::Sprite* m_gateLever = nullptr;
    engine::ParticleSystem* m_waterParticle = nullptr;
    int m_scoops = 0;

    std::vector<DragRow> m_drags;
    std::optional<HeldDrag> m_heldDrag;
};
