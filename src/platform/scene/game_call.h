/*
 * Numbers the ways the engine enters game code and gives each a printable name through a table
 * indexed by that number. The number is also a bit position: GameCallGuard shifts 1u by it to
 * mark, per component, which kinds were already reported. Both asserts rely on UiBinding staying
 * the last enumerator.
 */
#pragma once

#include <cstdint>

namespace platform {

// Every kind of call the engine makes into game code. The guard reports a throw once per receiver and kind.
enum class GameCall : uint8_t {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnTriggerEnter,
    OnTriggerExit,
    OnCollisionEnter,
    OnPointerDown,
    OnPointerUp,
    OnApplicationPause,
    Sequence,
    ScheduledCall,
    TweenCompletion,
    ClipEvent,
    Listener,
    UiBinding,
};

// The order must follow GameCall, since the assert below compares only the counts.
inline constexpr const char* kGameCallNames[] = {
    "Awake",
    "OnEnable",
    "Start",
    "FixedUpdate",
    "Update",
    "LateUpdate",
    "OnDisable",
    "OnDestroy",
    "OnTriggerEnter",
    "OnTriggerExit",
    "OnCollisionEnter",
    "OnPointerDown",
    "OnPointerUp",
    "OnApplicationPause",
    "sequence",
    "scheduled call",
    "tween completion",
    "clip event",
    "bus listener",
    "UI binding",
};
static_assert(sizeof(kGameCallNames) / sizeof(kGameCallNames[0]) == static_cast<int>(GameCall::UiBinding) + 1,
              "one name per kind of game call");
static_assert(static_cast<int>(GameCall::UiBinding) < 32, "the kinds fit the per-component report mask");

inline const char* GameCallName(GameCall call) {
    return kGameCallNames[static_cast<int>(call)];
}

}  // namespace platform
