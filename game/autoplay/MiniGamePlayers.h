#pragma once

// How the bot plays each mini-game: like a child, it looks at what the scene offers (which
// tool or piece is ready, where the hint points) and touches there. A player never changes
// the game; it only queues gestures on the bot's hands.

#include "game/activities/common/MiniGameTable.h"
#include "game/autoplay/Hands.h"

#include <memory>
#include <string>

class MiniGamePlayer {
public:
    virtual ~MiniGamePlayer() = default;
    // Called whenever the hands are free: queues the next gesture when the scene waits for
    // one, or nothing while it is busy.
    virtual void act(Hands& hands) = 0;
    // Whether the game has done what ends the mini-game: its Next button shown, or the scene
    // popped back to the one it was pushed over (`below`).
    virtual bool isDone(const engine::Scene* below) const = 0;
    // Whether the child's work is done: the last piece placed, the Next button shown. The
    // game may still be celebrating or driving the vehicle away.
    virtual bool isWorkDone() const = 0;
    // What the player last saw, for a failure report.
    virtual std::string whatItSees() const = 0;
};

std::unique_ptr<MiniGamePlayer> makeMiniGamePlayer(MiniGame game);
