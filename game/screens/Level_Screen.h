#pragma once

// The level screen: the child picks a building category (house, playground, bridge). The
// three pictures sit on a sliding page layer, one per page, 1300 points apart; the arrows
// slide the pages, a tap on a picture opens that category's views. Home and the back key go
// back to the main screen.

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/screens/PageSlider.h"

#include <optional>

class Hand_Indication;

class Level_Screen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<Level_Screen> create();

    void update(float dt) override;

    engine::Node* pageLayer() const { return m_pageLayer; }
    engine::Sprite* category(int k) const { return m_categories[k - 1]; }
    engine::Sprite* nextArrow() const { return m_nextArrow; }
    engine::Sprite* previousArrow() const { return m_previousArrow; }
    engine::Sprite* homeButton() const { return m_home; }

protected:
    Level_Screen();

private:
    void onTouchBegan(engine::Vec2 location);
    void HomeRedirect();
    void Redirect();

    engine::Layer* m_pageLayer = nullptr;
    Hand_Indication* m_hint = nullptr;
    engine::Sprite* m_categories[3] = {};
    engine::Sprite* m_nextArrow = nullptr;
    engine::Sprite* m_previousArrow = nullptr;
    engine::Sprite* m_home = nullptr;
    std::optional<PageSlider> m_pages;
    engine::Vec2 m_touchPoint;
    engine::Vec2 m_pageTouchPoint;
};
