// The per-frame half of Animator: transitions, time and clip events.
#include "platform/anim/animator.h"

#include "platform/log/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_call_guard.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {
namespace {

// A tiny clip in a very long frame would otherwise loop (and fire) without bound.
constexpr long kMaxLoopsPerStep = 16;

}  // namespace

void Animator::Advance(float deltaTime) {
    if (!isActiveAndEnabled() || !Bound()) return;
    const float dt = std::max(0.0f, deltaTime * speed);
    for (size_t i = 0; i < layers_.size(); ++i) {
        StepLayer(i, dt);
        if (!isActiveAndEnabled() || bound_ != controller.get()) return;
    }
}

void Animator::StepLayer(size_t index, float dt) {
    const AnimatorLayer& def = bound_->layers[index];
    if (const AnimatorTransition* t = ChooseTransition(def, layers_[index])) {
        for (const AnimatorCondition& c : t->conditions) {
            if (c.mode == ConditionMode::Trigger) values_[c.parameter] = 0;
        }
        Enter(layers_[index], t->to, t->duration);
    }
    if (layers_[index].fadingFrom >= 0) {
        Layer& l = layers_[index];
        const AnimatorState& from = def.states[l.fadingFrom];
        const double start = l.fadingElapsed;
        l.fadingElapsed += dt * std::max(0.0f, from.speed);
        if (!FireEvents(index, from, start, l.fadingElapsed)) return;
        Layer& after =
            layers_[index];  // an event may not resize layers_, but keep the reference fresh anyway
        after.fadeTime += dt;
        if (after.fadeTime >= after.fadeDuration) after.fadingFrom = -1;
    }
    Layer& l = layers_[index];
    const AnimatorState& state = def.states[l.state];
    const double start = l.elapsed;
    l.previousNormalized = start / state.clip.length;
    l.elapsed += dt * std::max(0.0f, state.speed);
    FireEvents(index, state, start, l.elapsed);
}

const AnimatorTransition* Animator::ChooseTransition(const AnimatorLayer& layer, const Layer& runtime) const {
    for (const AnimatorTransition& t : layer.anyStateTransitions) {
        if (t.to == runtime.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && (!t.hasExitTime || ExitTimeReached(t, layer, runtime))) return &t;
    }
    if (runtime.fadingFrom >= 0) return nullptr;
    for (const AnimatorTransition& t : layer.states[runtime.state].transitions) {
        if (ConditionsHold(t) && (!t.hasExitTime || ExitTimeReached(t, layer, runtime))) return &t;
    }
    return nullptr;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const float v = values_[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                holds = v > c.threshold;
                break;
            case ConditionMode::Less:
                holds = v < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEquals:
                holds = std::lround(v) != std::lround(c.threshold);
                break;
            case ConditionMode::True:
            case ConditionMode::Trigger:
                holds = v != 0;
                break;
            case ConditionMode::False:
                holds = v == 0;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, const AnimatorLayer& layer,
                               const Layer& runtime) const {
    const AnimatorState& state = layer.states[runtime.state];
    const double now = runtime.elapsed / state.clip.length;
    // A clip that ends (or an exit time past the first loop) stays "reached", so conditions that come true
    // later still leave it; a looping clip with an exit time inside the loop offers it once per loop.
    if (!state.clip.loop || transition.exitTime >= 1) return now >= transition.exitTime;
    const double loopStart = std::floor(now - transition.exitTime);
    return loopStart >= 0 && loopStart + transition.exitTime > runtime.previousNormalized;
}

void Animator::Enter(Layer& runtime, int state, float fade) {
    if (fade > 0) {
        runtime.fadingFrom = runtime.state;
        runtime.fadingElapsed = runtime.elapsed;
        runtime.fadeDuration = fade;
        runtime.fadeTime = 0;
    } else {
        runtime.fadingFrom = -1;
    }
    runtime.state = state;
    runtime.elapsed = 0;
    runtime.previousNormalized = 0;
    ++runtime.serial;
}

bool Animator::FireEvents(size_t layerIndex, const AnimatorState& state, double from, double to) {
    const AnimationClipInfo& clip = state.clip;
    if (clip.events.empty() || to <= from) return true;
    const uint32_t serial = layers_[layerIndex].serial;
    const double length = clip.length;
    // Half-open windows [from, to): an event exactly at the end of a frame's window fires in the next frame,
    // except at the very end of the clip, which no later window reaches.
    if (!clip.loop) {
        if (from >= length) return true;
        const bool reachesEnd = to >= length;
        for (const ClipEvent& e : clip.events) {
            if (e.time >= from && (e.time < to || (reachesEnd && e.time <= length))) {
                if (!DispatchEvent(layerIndex, serial, e)) return false;
            }
        }
        return true;
    }
    long first = static_cast<long>(std::floor(from / length));
    const long last = static_cast<long>(std::floor(to / length));
    first = std::max(first, last - kMaxLoopsPerStep);
    for (long loop = first; loop <= last; ++loop) {
        const double lo = std::max(0.0, from - loop * length);
        const double hi = to - loop * length;
        for (const ClipEvent& e : clip.events) {
            if (e.time >= lo && (e.time < hi || (hi >= length && e.time <= length))) {
                if (!DispatchEvent(layerIndex, serial, e)) return false;
            }
        }
    }
    return true;
}

bool Animator::DispatchEvent(size_t layerIndex, uint32_t serial, const ClipEvent& event) {
    // Handlers may add or destroy components; walk a snapshot of weak handles. The snapshot's storage is
    // borrowed from the animator so that steady clip events allocate nothing (a nested dispatch gets its
    // own).
    std::vector<Ref<Component>> targets = std::move(eventTargets_);
    targets.clear();
    for (const auto& c : gameObject().components()) targets.emplace_back(c.get());
    struct GiveBack {
        std::vector<Ref<Component>>& home;
        std::vector<Ref<Component>>& borrowed;
        ~GiveBack() {
            borrowed.clear();
            if (borrowed.capacity() > home.capacity()) home = std::move(borrowed);
        }
    } giveBack{eventTargets_, targets};
    bool someoneHasIt = false;
    for (const Ref<Component>& ref : targets) {
        Component* target = ref.get();
        if (!target || !target->HasOperation(event.operation)) continue;
        someoneHasIt = true;
        if (!target->isActiveAndEnabled()) continue;
        GameCallGuard::Run(
            target, GameCall::ClipEvent, [&] { target->CallOperation(event.operation, event.argument); },
            event.operation);
        if (!Still(layerIndex, serial)) return false;
    }
    if (!someoneHasIt) {
        WarnOnce(fmt::format(
            "{}: clip event \"{}\" of controller {}: no component on this object has that operation",
            gameObject().Path(), event.operation, controller.name()));
    }
    return Still(layerIndex, serial);
}

bool Animator::Still(size_t layerIndex, uint32_t serial) const {
    return isActiveAndEnabled() && bound_ == controller.get() && layerIndex < layers_.size() &&
           layers_[layerIndex].serial == serial;
}

}  // namespace platform
