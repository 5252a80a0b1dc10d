#include "platform/render/frame_pacer.h"

#include <algorithm>

namespace platform {

double FramePacer::Period(int frameRateCap, bool vsyncAsked, bool vsyncOn, bool minimised) {
    const double cap = frameRateCap > 0 ? 1.0 / frameRateCap : 0;
    // Nothing is shown: no need to draw faster than the fallback, whatever the cap.
    if (minimised) return std::max(cap, 1.0 / kFallbackRate);
    if (cap > 0) return cap;
    // A refused vsync would otherwise spin a core at hundreds of frames a second; vsync switched off with
    // no cap is the player's own choice of a free loop.
    return vsyncAsked && !vsyncOn ? 1.0 / kFallbackRate : 0;
}

double FramePacer::WaitBeforeNextFrame(double frameStart, double now, double period) {
    if (period <= 0) {
        deadline_ = 0;
        return 0;
    }
    // A new period (the player changed the cap) starts from this frame.
    if (deadline_ <= 0 || period != period_) deadline_ = frameStart;
    period_ = period;
    deadline_ += period;
    if (deadline_ < now) deadline_ = now;
    return deadline_ - now;
}

}  // namespace platform
