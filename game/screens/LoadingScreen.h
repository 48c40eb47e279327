#pragma once

// The interlude between two views: over the finished view, the main background, a vehicle
// (the demolition excavator, whole) driving on the spot with its engine sound, and a small loading
// animation. 4.5 s after it appears it stops the engine sound and asks for the interstitial; by
// then the next view is fading in. Touch input stays off while it shows, so nothing of the finished
// view can be tapped any more.

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class LoadingScreen : public engine::Layer {
public:
    static engine::Ref<LoadingScreen> create();

protected:
    LoadingScreen();

private:
    void OpenLevels();

    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_vehicle = nullptr; // the vehicle's part that runs the driving frames
    engine::Sprite* m_loading = nullptr;
};
