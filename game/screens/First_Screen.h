#pragma once

// The splash screen: the title drops in over the main background while a progress bar fills.
// It gives the host time to start its services, ask for consent and load an advertisement:
// slowly (1 % every 0.6 s) until an ad is loaded, then fast (every 0.05 s); then the main
// screen fades in. Online without consent the bar waits.

#include "engine/media/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

class First_Screen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<First_Screen> create();

    int progress() const { return m_progress; }
    engine::ProgressBar* bar() const { return m_bar; }
    engine::Label* label() const { return m_label; }
    engine::Sprite* title() const { return m_title; }

protected:
    First_Screen();

private:
    void Enter_Effect();
    void progress_done();
    void AdLoad();
    void stopTimers();

    int m_progress = 0;
    engine::Sprite* m_title = nullptr;
    engine::ProgressBar* m_bar = nullptr;
    engine::Label* m_label = nullptr;
};
