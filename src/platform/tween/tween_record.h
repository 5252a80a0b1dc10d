#pragma once

#include "platform/scene/trackable.h"
#include "platform/tween/ease.h"

#include <functional>

namespace platform {

// One running tween, owned by the TweenService; handles (Tween) look at it weakly.
struct TweenRecord {
    // The object the tween belongs to: the tween dies, without completing, when it does.
    LifeTokenPtr targetToken;
    const Trackable* target = nullptr;

    std::function<void()> begin;             // captures the start value at the first step
    std::function<void(float eased)> apply;  // writes the value for an eased progress
    std::function<void()> onComplete;

    float duration = 0;  // seconds
    float delay = 0;     // seconds before the first step
    double elapsed = 0;  // seconds since the delay ended (double: long runs of 0.02 s frames add up exactly)
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool started = false;
    bool done = false;  // completed or killed; dropped by the service
};

}  // namespace platform
