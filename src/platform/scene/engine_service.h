#pragma once

namespace platform {

// The frame phases an engine service can take part in, in the order Engine::Frame runs them.
enum class FramePhase {
    Input,            // 2: touch phases, keys, mouse buttons, thumbstick
    Pointers,         // 3: UI pointer down/up
    FixedStep,        // 4: after the behaviours' FixedUpdate of each physics step
    AfterUpdate,      // 6: navigation agents advance
    Tweens,           // 8
    Animation,        // 9: controllers advance and fire clip events
    AfterLateUpdate,  // 10: the camera brain
    Render,           // 11
    EndOfFrame,       // 12: after deferred destroys and a scene change
};

// A part of the engine that lives as long as the Engine (physics world, navigation, audio mixer,
// renderer...). Made on first use through Engine::Service<T>(); frame hooks run in the order services were
// made.
class EngineService {
  public:
    virtual ~EngineService() = default;
    virtual void RunPhase(FramePhase, double /*dt*/) {}
    // The active scene is about to be unloaded (everything in it is being destroyed).
    virtual void OnSceneUnloading() {}
    // A scene finished loading (objects made, Awake/OnEnable run).
    virtual void OnSceneLoaded() {}
};

}  // namespace platform
