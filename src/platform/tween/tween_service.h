#pragma once

#include "platform/scene/engine_service.h"
#include "platform/tween/tween_record.h"

#include <memory>
#include <vector>

namespace platform {

class Engine;

// Runs every tween in FramePhase::Tweens: engine.Service<TweenService>(). Game-time tweens advance by the
// scaled frame time (so they stop under time scale 0); real-time ones by the unscaled time. A tween made
// during a frame's updates takes its first step in that frame's tween phase; one made inside an OnComplete
// takes its first step in the next frame.
class TweenService final : public EngineService {
  public:
    explicit TweenService(Engine& engine) : engine_(engine) {}

    void RunPhase(FramePhase phase, double dt) override;

    std::shared_ptr<TweenRecord> Add(const Trackable* target);
    // Kills every tween of `target`; with `complete`, each first jumps to its end value and runs OnComplete.
    // Returns how many were killed.
    int Kill(const Trackable& target, bool complete = false);
    void KillAll() { records_.clear(); }
    int activeCount() const;
    static void Finish(TweenRecord& record);

  private:
    void Step(TweenRecord& record, float dt);

    Engine& engine_;
    std::vector<std::shared_ptr<TweenRecord>> records_;
};

}  // namespace platform
