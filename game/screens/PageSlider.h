#pragma once

// The sliding pages of the level and sub-level screens: a page layer that a next and a
// previous arrow move by 1300 points per page in 1 s. An arrow works at opacity 255 and is
// dimmed (150) at its end of the pages; neither works while the pages slide. The page number
// and the layer's resting position live in the game state, so a screen made again shows the
// page it showed last.

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/core/Navigation.h"

class PageSlider {
public:
    static constexpr float kPageWidth = kScreenPageWidth;

    // `page` and `restingPosition` are the game-state variables this screen keeps its page in.
    PageSlider(engine::Layer* pageLayer, engine::Sprite* next, engine::Sprite* previous,
               int lastPage, int& page, engine::Vec2& restingPosition);

    // Puts the layer where it rested and dims the arrows for the page shown.
    void restore();
    // A touch on an arrow (in the screen's space): presses it and slides the pages when the
    // arrow works. True when an arrow took the touch.
    bool touch(engine::Vec2 screenPoint);
    bool isSliding() const { return m_pageLayer->numberOfRunningActions() > 0; }

private:
    void slide(int direction);

    engine::Layer* m_pageLayer;
    engine::Sprite* m_next;
    engine::Sprite* m_previous;
    int m_lastPage;
    int& m_page;
    engine::Vec2& m_restingPosition;
};
