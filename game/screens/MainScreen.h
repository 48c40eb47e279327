#pragma once

// The title menu: drifting clouds, trees, a digger, the bouncing title, a spinning play
// button, and spinning sound and rate buttons that slide in from the right. Play opens the
// level screen, the sound button mutes or unmutes the music, the rate button asks the host for
// the store review. The back key ends the game.

#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class MainScreen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<MainScreen> create();

    engine::Sprite* playButton() const { return m_play; }
    engine::Sprite* soundButton() const { return m_sound; }
    engine::Sprite* rateButton() const { return m_rate; }
    engine::Sprite* title() const { return m_title; }

protected:
    MainScreen();

private:
    void onTouchBegan(engine::Vec2 location);
    void Redirect();

    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_clouds[2] = {};
    engine::Sprite* m_title = nullptr;
    engine::Sprite* m_rays = nullptr;
    engine::Sprite* m_play = nullptr;
    engine::Sprite* m_sound = nullptr;
    engine::Sprite* m_rate = nullptr;
    engine::ParticleSystem* m_playParticles = nullptr;
    engine::Vec2 m_touchPoint;
};
