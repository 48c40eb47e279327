#pragma once

// The truck wash: a dirty vehicle (WhichTruck, one of the even numbers 2 to 16) drives into
// the wash bay from the left; the child foams it with the foam gun, rubs the foam off with the
// roller brush, which slides only sideways, and rinses the soapy film off with the water gun.
// The clean vehicle drives out to the right, and the completion panel's Next button appears,
// except for the tipper truck (16) pushed by the playground, which goes straight back to the
// playground's view (the scene pops itself).
//
// Stages, in order: the vehicle arrives (6 s) and the foam gun comes in; foaming ends when all
// but eight bubbles are foamed; rubbing ends when the vehicle's rub target of bubbles is rubbed
// off (a bubble's opacity falls by 3 at each brush contact, rubbed off at 11 or less); rinsing
// ends when the film's opacity has fallen by 1 per move from 255 to 11. A tool can be picked up
// while its opacity is 255; a finished tool is set to 254.
//
// Sounds that loop while a tool works are one-shot effects: a plain delay on the background
// marks the sound as playing, and a new copy starts only when no such delay runs.
//
// The menu tab and the back key open the shared exit popup; its yes leaves for the sub-level
// screen over a cleared scene stack.

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <functional>
#include <vector>

class ExitPopup;
class Hand_Indication;
class SettingPanel;
struct WashVehicle;

class TruckWashView : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<TruckWashView> create();
    // The guns reach the spot this far from the finger that holds them.
    static constexpr engine::Vec2 kProbeFromFinger{-100, -20};

    // Places the parts, the soapy film and the mud of the vehicle being washed, and creates
    // and places its bubbles (unfoamed: scale 0). Does nothing for a number the wash lacks.
    void TruckSetup();
    // Drives the vehicle in (1 s wait, 5 s drive, bouncing on its wheels), its wheels or
    // tracks turning and its engine sounding until it stops.
    void TruckEnter(float dt);
    // Drives the clean vehicle out to the right, then shows Next or pops the scene.
    void TruckOut(float dt);
    // The rolling loop of the tracks (part 2) of vehicles 2, 4, 6 and 8; nothing for others.
    void RollingAnim();
    // Starts the brush turning (two frames, 0.3 s each, forever); a brush already turning is
    // left as it is.
    void Tool2Anim();

    // --- what the scene shows, for its owner's tests --------------------------------------
    int vehicleNumber() const { return m_vehicleNumber; }
    engine::Layer* vehicle() const { return m_vehicle; }
    // Part k (1-based) of the vehicle, or null.
    engine::Sprite* part(int k) const;
    int partCount() const { return static_cast<int>(m_parts.size()); }
    // Mud splash k (1 to 3), or null.
    engine::Sprite* dirt(int k) const;
    // Bubble i (1-based), or null.
    engine::Sprite* bubble(int i) const;
    int bubbleCount() const { return static_cast<int>(m_bubbles.size()); }
    engine::Sprite* waterOverlay() const { return m_waterOverlay; }
    // Tool k: 1 the foam gun, 2 the roller brush, 3 the water gun.
    engine::Sprite* tool(int k) const { return m_tools[static_cast<size_t>(k - 1)]; }
    engine::Vec2 toolHome(int k) const { return m_toolHomes[static_cast<size_t>(k - 1)]; }
    bool isDragging(int k) const { return m_dragging[static_cast<size_t>(k - 1)]; }
    // Foamed bubbles in the foaming stage, rubbed-off bubbles in the rubbing stage.
    int stageCounter() const { return m_stageCounter; }
    engine::Sprite* background() const { return m_background; }
    engine::Sprite* contactProbe() const { return m_probe; }
    engine::Sprite* menu() const { return m_menu; }
    ExitPopup* popup() const { return m_popup; }
    SettingPanel* panel() const { return m_panel; }
    Hand_Indication* hint() const { return m_hint; }

protected:
    TruckWashView();

private:
    void onTouchBegan(engine::Vec2 location);
    void onTouchMoved(engine::Vec2 location);
    void onTouchEnded();

    void foam();
    void rub();
    void rinse();
    void foamingDone();
    void rubbingDone();
    void rinsingDone();

    // Starts the rolling loop or the spins of the vehicle's moving parts.
    void startMovingParts();
    void stopMovingParts();
    // The engine's sound and the bounce on the wheels, while the vehicle node drives by
    // `distance` after a 1-s wait; `arrived` runs at the end of the drive.
    void drive(float distance, std::function<void()> arrived);
    void departed();
    // Stops the sound the foam or water gun keeps playing, and the delay that marks it.
    void stopToolSound();

    int m_vehicleNumber = 0;
    const WashVehicle* m_design = nullptr;

    SettingPanel* m_panel = nullptr;
    Hand_Indication* m_hint = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Layer* m_vehicle = nullptr;
    std::vector<engine::Sprite*> m_parts;
    std::array<engine::Sprite*, 3> m_dirt{};
    engine::Sprite* m_waterOverlay = nullptr;
    std::vector<engine::Sprite*> m_bubbles;
    std::array<engine::Sprite*, 3> m_tools{};
    std::array<engine::Vec2, 3> m_toolHomes{};
    engine::Sprite* m_probe = nullptr;
    ExitPopup* m_popup = nullptr;
    engine::Sprite* m_menu = nullptr;

    std::array<bool, 3> m_dragging{};
    int m_stageCounter = 0;
    unsigned m_toolSound = 0;
    engine::Vec2 m_touchPoint;
};
