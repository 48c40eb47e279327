#pragma once

// The fuel station: a construction vehicle drives up to a fuel pump. The child opens its
// tank cap, lifts the pump's nozzle, drags it onto the tank and watches the gauge fill;
// vehicles with a flat tyre (3, 5, 9 and 13) then get air from an air pump, pressed three
// times. The vehicle drives away and the completion panel shows Next, or, where a building
// scene pushed the station in the middle of a view, the scene pops back to that view.
//
// The vehicle is WhichTruck (an odd number 1 to 15), read once when the scene is made. Any
// other number builds the scene with an empty vehicle at the origin: no part moves and no air
// pump comes.
//
// What can be used is kept in the nodes: the tank cap, the pump handle and the air pump
// answer a tap only while their opacity is exactly 255 (254 once used), and the nozzle's tag
// is 1 while the child drags it. While the background runs an action every tap is ignored
// (the busy lock after each step), the menu tab included; the back key and the exit popup's
// buttons are not locked.
//
// Positions are design points in this layer's space (the layer is squeezed to 0.8 in the wide
// layout and scaled towards the bottom edge while a banner shows); the tank cap, the flat-tyre
// overlay and hand A live in the vehicle layer's space.

#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/activities/common/Feedback.h"

class ExitPopup;
class PA_Trucks;
class SettingPanel;

class PetrolView : public engine::Layer {
public:
    // A scene holding one PetrolView.
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<PetrolView> create();
    // The nozzle and the probe sit this far below-left of the finger that carries them.
    static constexpr engine::Vec2 kNozzleOffset{50, 50};

    // Drives the vehicle in from the left (8 s); on arrival the tank cap can be opened.
    void TruckEnter();
    // Drives the vehicle out to the right (1 s, 8 s, 1 s), then shows Next or pops the scene.
    void TruckMoveOutSide();
    // Starts the vehicle's moving parts: its wheels spin or its part animation runs.
    void wheelAnimation();
    // Praise. Not final: the tool sparkle restarts at `position` with "tool_particle.mp3" and
    // one of twelve praise voices, drawn uniformly. Final: the falling-star shower with
    // "ending particle.mp3".
    void Tool_Complete_Particle(engine::Vec2 position, bool isFinal);
    // Hand C shows the drag: from `from` it slides to `to` in 1.5 s while turning by -45
    // degrees, then jumps back, forever.
    void CallIndication(engine::Vec2 from, engine::Vec2 to);
    // Stops hand C and parks it.
    void HideIndication();

    // Whether this vehicle gets air after refuelling.
    bool hasAirPump() const { return m_hasAirPump; }
    // Where the nozzle sits in the tank: its drawn position is dock - (50, 50).
    engine::Vec2 dock() const { return m_dock; }
    // The pump handle answers taps in this rectangle (it does not move with the handle).
    static engine::Rect handleArea() { return {839, 568, 67, 130}; }
    // Pump presses that have pumped the tyre so far (0 to 2; the third press ends the step).
    int airPresses() const { return m_airPresses; }

    SettingPanel* settingPanel() const { return m_panel; }
    PA_Trucks* vehicleLayer() const { return m_vehicleLayer; }
    engine::Sprite* background() const { return m_background; }
    engine::Sprite* pump() const { return m_pump; }
    engine::Sprite* handle() const { return m_handle; }
    engine::Sprite* hosePiece() const { return m_hosePiece; }
    engine::Sprite* tankCap() const { return m_tankCap; }
    engine::Sprite* nozzle() const { return m_nozzle; }
    engine::Sprite* probe() const { return m_probe; }
    engine::Sprite* gauge() const { return m_gauge; }
    engine::Sprite* gaugeFill() const { return m_gaugeFill; }
    engine::Sprite* airPump() const { return m_airPump; }
    engine::Sprite* flatTyre() const { return m_flatTyre; }
    // Hand A points at the tank cap, hand B at the air pump, hand C shows the nozzle's drag.
    engine::Sprite* handA() const { return m_handA; }
    engine::Sprite* handB() const { return m_handB; }
    engine::Sprite* handC() const { return m_handC; }
    engine::Sprite* menu() const { return m_menu; }
    ExitPopup* popup() const { return m_popup; }
    engine::ParticleSystem* toolParticle() const { return m_praise.sparkle(0); }
    engine::ParticleSystem* fallingStar() const { return m_praise.fallingStars(); }

protected:
    PetrolView();

private:
    void onTouchBegan(engine::Vec2 location);
    void onTouchMoved(engine::Vec2 location);
    void onTouchEnded();
    void openTankCap();
    void grabHandle();
    void pressAirPump();
    void arrive();
    void dockNozzle();
    void fillTank();
    void returnNozzle();
    void releaseNozzle();
    void cancelGrab();
    void airStep();
    void showNextOrReturn();

    SettingPanel* m_panel = nullptr;
    PA_Trucks* m_vehicleLayer = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_pump = nullptr;
    engine::Sprite* m_handle = nullptr;
    engine::Sprite* m_hosePiece = nullptr;
    engine::Sprite* m_tankCap = nullptr;
    engine::Sprite* m_nozzle = nullptr;
    engine::Sprite* m_probe = nullptr;
    engine::Sprite* m_gauge = nullptr;
    engine::Sprite* m_gaugeFill = nullptr;
    engine::Sprite* m_airPump = nullptr;
    engine::Sprite* m_flatTyre = nullptr;
    engine::Sprite* m_handA = nullptr;
    engine::Sprite* m_handB = nullptr;
    engine::Sprite* m_handC = nullptr;
    engine::Sprite* m_menu = nullptr;
    ExitPopup* m_popup = nullptr;
    PraiseBurst m_praise;
    DragHint m_dragHint;

    // From the vehicle table; all stay at their defaults for a number outside it.
    int m_vehicle = 0;
    engine::Vec2 m_rest;
    engine::Vec2 m_cap;
    engine::Vec2 m_dock;
    engine::Vec2 m_airTarget;
    bool m_hasAirPump = false;

    int m_airPresses = 0;
    // The handle is turning out of the pump and the nozzle is not in the finger yet.
    bool m_grabPending = false;
    engine::Vec2 m_touchPoint;
};
