#include "core/slowmo_manager.h"

#include "core/accessibility_settings.h"
#include "core/event_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

#include <algorithm>

namespace game {

void SlowmoManager::Start() {
    originalTimeScale = engine().time().timeScale();
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnTriggerSlowmo.Add(this, &SlowmoManager::TriggerSlowMotion);
}

void SlowmoManager::TriggerSlowMotion() {
    if (isSlowMotionActive) return;
    // A player who switched slow motion off keeps the clock as it is; the hit itself is the car's business
    // and happens all the same. Read at each hit, so the switch holds from the next one.
    if (!AccessibilitySettings::Load().slowMotion) return;
    StartSequence(SlowMotion());
}

platform::Sequence SlowmoManager::SlowMotion() {
    isSlowMotionActive = true;
    co_await Transition(slowMotionTimeScale, transitionInDuration);
    co_await platform::WaitRealtime(slowMotionDuration);
    co_await Transition(originalTimeScale, transitionOutDuration);
    isSlowMotionActive = false;
}

platform::Sequence SlowmoManager::Transition(float target, float duration) {
    platform::TimeState& time = engine().time();
    const float start = time.timeScale();
    float elapsed = 0;
    while (elapsed < duration) {
        time.SetTimeScale(start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        elapsed += time.unscaledDeltaTime();
        co_await platform::NextFrame();
    }
    time.SetTimeScale(target);
}

void SlowmoManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("slowMotionDuration", slowMotionDuration);
    f("slowMotionTimeScale", slowMotionTimeScale);
    f("transitionInDuration", transitionInDuration);
    f("transitionOutDuration", transitionOutDuration);
    f("isSlowMotionActive", isSlowMotionActive);
    f("originalTimeScale", originalTimeScale);
    f.op("TriggerSlowMotion", &SlowmoManager::TriggerSlowMotion);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::SlowmoManager)
