#include "platform/tween/tween_service.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_call_guard.h"

#include <algorithm>

namespace platform {

std::shared_ptr<TweenRecord> TweenService::Add(const Trackable* target) {
    auto record = std::make_shared<TweenRecord>();
    if (target) {
        record->target = target;
        record->targetToken = target->lifeToken();
    }
    records_.push_back(record);
    return record;
}

void TweenService::RunPhase(FramePhase phase, double dt) {
    if (phase != FramePhase::Tweens) return;
    const float gameDt = static_cast<float>(dt);
    const float realDt = engine_.time().unscaledDeltaTime();
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy: OnComplete may add tweens, which can move the vector.
        std::shared_ptr<TweenRecord> record = records_[i];
        if (record->done) continue;
        if (record->target && !record->targetToken.alive()) {
            record->done = true;
            continue;
        }
        Step(*record, record->realTime ? realDt : gameDt);
    }
    std::erase_if(records_, [](const auto& r) { return r->done; });
}

void TweenService::Step(TweenRecord& r, float dt) {
    if (r.delay > 0) {
        r.delay -= dt;
        if (r.delay > 0) return;
        dt = -r.delay;  // what is left of this frame after the delay
        r.delay = 0;
    }
    if (dt <= 0 && !r.started) return;  // a stopped clock has not taken a first step yet
    if (!r.started) {
        r.started = true;
        if (r.begin) r.begin();
    }
    r.elapsed += dt;
    // A tiny tolerance: fifty 0.02 s frames make a 1 s tween complete in the fiftieth frame, not the next.
    if (r.duration <= 0 || r.elapsed >= r.duration - 1e-5) {
        Finish(r);
        return;
    }
    if (r.apply) r.apply(Evaluate(r.ease, static_cast<float>(r.elapsed / r.duration)));
}

void TweenService::Finish(TweenRecord& r) {
    if (r.done) return;
    if (!r.started) {
        r.started = true;
        if (r.begin) r.begin();
    }
    if (r.apply) r.apply(Evaluate(r.ease, 1));
    r.done = true;
    if (r.onComplete) {
        auto callback = std::move(r.onComplete);
        // The target may be gone by now (a completion run by a kill): then nobody is named.
        GameCallGuard::Run(r.targetToken.alive() ? r.target : nullptr, GameCall::TweenCompletion, callback);
    }
}

int TweenService::Kill(const Trackable& target, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        std::shared_ptr<TweenRecord> r = records_[i];
        if (r->done || r->target != &target) continue;
        if (!r->targetToken.alive()) {  // a dead object whose address was reused
            r->done = true;
            continue;
        }
        ++killed;
        if (complete) {
            Finish(*r);
        } else {
            r->done = true;
        }
    }
    return killed;
}

int TweenService::activeCount() const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->done; }));
}

}  // namespace platform
