#pragma once

// The exit popup of every activity and mini-game: over a dark background button that absorbs
// touches while it is open, "yes" (leave for the sub-level screen), an image-less "more games"
// button and "no" (close). It opens and closes by growing from and shrinking to scale 0 in
// 0.2 s; while it is open the rectangle advertisement replaces the banner.
//
// Leaving stops everything of the scene being left (its sounds, actions and timers, so
// nothing of it fires during the cross-fade) and replaces the whole scene stack, so an
// activity under a pushed mini-game is released too.
//
// Owners add it with addTo (which also gives the screen's back key to it), put their menu tab
// on the screen (addMenuTab, game/activities/common/SceneFrame.h), and pass their touches to
// toggleFromTab. A touch on the screen's child tagged kMenuTabTag passes through the open
// popup's background to the screen, so the tab closes the popup it opened.

#include "engine/input/Button.h"
#include "engine/scene/Layer.h"

#include <functional>

// The tag of a screen's menu tab, whichever of the two its screen adds first.
inline constexpr int kMenuTabTag = 9001;

class ExitPopup : public engine::Layer {
public:
    static engine::Ref<ExitPopup> create();
    // A new popup on `screen` at z-order 50, whose buttons make `buttonSound`; the screen's
    // back key opens and closes it.
    static ExitPopup* addTo(engine::Node* screen, std::function<void()> buttonSound);

    // A touch at `point` (in the tab's parent's space) on the menu tab: every sound effect
    // stops, `tabSound` plays and the popup opens or closes.
    void toggleFromTab(const engine::Sprite* tab, engine::Vec2 point,
                       const std::function<void()>& tabSound);

    bool isOpen() const { return m_open; }
    void open();
    void close();
    void toggle();

    // The sound a popup button makes when it is released (each scene has its own tap).
    void setButtonSound(std::function<void()> sound) { m_buttonSound = std::move(sound); }

    // The popup buttons' handler: acts on the end of a touch only, by the button's tag
    // (1 yes, 2 more games, 3 no).
    void OnButtonClick(engine::Button* sender, engine::ButtonEvent event);

    engine::Button* background() const { return m_background; }
    engine::Button* yesButton() const { return m_yes; }
    engine::Button* moreGamesButton() const { return m_moreGames; }
    engine::Button* noButton() const { return m_no; }

protected:
    ExitPopup();

private:
    void leave();

    bool m_open = false;
    std::function<void()> m_buttonSound;
    engine::Button* m_background = nullptr;
    engine::Button* m_yes = nullptr;
    engine::Button* m_moreGames = nullptr;
    engine::Button* m_no = nullptr;
};
