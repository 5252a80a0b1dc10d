#pragma once

#include "platform/scene/component.h"
#include "platform/sequence/sequence.h"
#include "platform/sequence/sequence_runner.h"

#include <string>
#include <string_view>

namespace platform {

class Collider;
struct Collision;
struct PointerEvent;
struct OpArgument;

// The base of the game's code on scene objects. The engine calls, in this order: Awake, OnEnable, then in the
// frame after creation Start (before the first Update), and every frame FixedUpdate (per physics step),
// Update and LateUpdate while the behaviour is enabled on an active object.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    // Sequences run until they wait and end when they return, are stopped, or this behaviour is destroyed.
    // They go on while the object is inactive.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // Runs the named operation once after `delay` game seconds. Survives deactivation, dies with the
    // behaviour.
    void Schedule(std::string_view operation, double delay);
    void CancelScheduled(std::string_view operation);
    bool IsScheduled(std::string_view operation) const;

    bool started() const { return started_; }

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnApplicationPause(bool) {}

  protected:
    Behaviour() = default;

  private:
    friend class Engine;
    friend class BehaviourList;
    void OnAttached() override;
    void OnDetached() override;
    void OnStartedRunning() override;

    size_t listIndex_ = static_cast<size_t>(-1);
    uint64_t firstEnabledFrame_ = 0;
    bool queuedForStart_ = false;
    bool started_ = false;
};

}  // namespace platform
