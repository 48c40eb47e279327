#pragma once

// The sub-level screen: the numbered views of the chosen category, four to a page on a
// sliding page layer. Locked views are dimmed (opacity 150) and cannot be tapped; the newest
// unlocked view pulses. A tap on an unlocked view opens the category's activity on it. Home
// and the back key go back to the level screen.

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/screens/PageSlider.h"

#include <optional>
#include <vector>

class Hand_Indication;

class SubLevel_Screen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<SubLevel_Screen> create();

    void update(float dt) override;

    // Null for a category outside 1-3, which shows only the background and the home button.
    engine::Layer* pageLayer() const { return m_pageLayer; }
    // View n (1-based) of the category, or null.
    engine::Sprite* view(int n) const;
    int viewCountShown() const { return static_cast<int>(m_views.size()); }
    engine::Sprite* nextArrow() const { return m_nextArrow; }
    engine::Sprite* previousArrow() const { return m_previousArrow; }
    engine::Sprite* homeButton() const { return m_home; }

protected:
    SubLevel_Screen();

private:
    void onTouchBegan(engine::Vec2 location);
    void HomeRedirect();
    void Redirect();

    int m_category = 0;
    engine::Layer* m_pageLayer = nullptr;
    Hand_Indication* m_hint = nullptr;
    std::vector<engine::Sprite*> m_views;
    engine::Sprite* m_nextArrow = nullptr;
    engine::Sprite* m_previousArrow = nullptr;
    engine::Sprite* m_home = nullptr;
    std::optional<PageSlider> m_pages;
    engine::Vec2 m_touchPoint;
    engine::Vec2 m_pageTouchPoint;
};
