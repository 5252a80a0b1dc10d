#pragma once

#include "platform/scene/engine_service.h"

#include <chrono>

namespace platform {

class Engine;

// The local date and time. In play it is the system clock; headless runs and tests switch it to a simulated
// clock that starts at a fixed moment and advances with real frame time, so what depends on "seconds since"
// repeats run after run. engine.Service<LocalClock>().
class LocalClock : public EngineService {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    explicit LocalClock(Engine&) {}

    TimePoint Now() const;
    // Seconds from `earlier` to now.
    double SecondsSince(TimePoint earlier) const;

    // From now on the clock reads `start` and moves on by each frame's real time (and by Advance).
    void UseSimulated(TimePoint start);
    bool simulated() const { return simulated_; }
    // Moves a simulated clock on (a player who leaves the game in the background for a while).
    void Advance(double seconds);

    void RunPhase(FramePhase phase, double dt) override;

  private:
    bool simulated_ = false;
    TimePoint simulatedNow_{};
};

}  // namespace platform
