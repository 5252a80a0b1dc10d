/*
 * Answers time queries from the system clock or, once switched over, from a stored moment that
 * Advance moves.
 */
#include "platform/services/local_clock.h"

namespace platform {

LocalClock::TimePoint LocalClock::Now() const {
    return simulated_ ? simulatedNow_ : std::chrono::system_clock::now();
}

// Negative when `earlier` lies ahead of the clock.
double LocalClock::SecondsSince(TimePoint earlier) const {
    return std::chrono::duration<double>(Now() - earlier).count();
}

void LocalClock::UseSimulated(TimePoint start) {
    simulated_ = true;
    simulatedNow_ = start;
}

void LocalClock::Advance(double seconds) {
    // The system clock moves by itself, so the per-frame call changes nothing in play.
    if (!simulated_) return;
    simulatedNow_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

void LocalClock::RunPhase(FramePhase phase, double dt) {
    // The Input phase is handed the frame's real time.
    if (phase == FramePhase::Input) Advance(dt);
}

}  // namespace platform
