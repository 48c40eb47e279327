#pragma once

// How the bot plays the building views themselves: it waits for the hint, as a child waits
// for the hand, and touches where the hint shows. Like the mini-game players it only queues
// gestures on the bot's hands.

#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/Hands.h"

#include <memory>
#include <string>

class ViewPlayer {
public:
    virtual ~ViewPlayer() = default;
    // Called whenever the hands are free while the category's activity is the running screen.
    virtual void act(Hands& hands) = 0;
    virtual std::string whatItSees() const = 0;
    // Whether the last act touched the view (rather than waiting for it).
    virtual bool tookAStep() const = 0;
};

// The player of a category's views, or null when the bot does not know them yet.
std::unique_ptr<ViewPlayer> makeViewPlayer(PlanActivity category);
