#include "engine/platform/Pacing.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine {

int StepClock::advance(double realSeconds, double step) {
    if (!(step > 0))
        return 0;
    m_accumulated += std::max(0.0, realSeconds);
    // A tiny tolerance: 1/60 s of clock time summed from microseconds must give one step, not
    // fall short by a rounding error and slip a frame.
    const double due = std::floor(m_accumulated / step + 1e-6);
    const int steps = int(std::min(due, double(m_maxSteps)));
    m_accumulated = steps == int(due) ? std::max(0.0, m_accumulated - steps * step) : 0.0;
    return steps;
}

BackgroundTracker::Change BackgroundTracker::windowEvent(uint8_t event) {
    const bool before = inBackground();
    switch (event) {
    // Not SHOWN and HIDDEN: SDL hides and shows a new window while it makes its OpenGL
    // context, which is no trip to the background.
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_minimised = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focused = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = true;
        break;
    default:
        return Change::None;
    }
    if (inBackground() == before)
        return Change::None;
    return before ? Change::WillEnterForeground : Change::EnteredBackground;
}

} // namespace engine
