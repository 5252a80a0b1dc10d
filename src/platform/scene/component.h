#pragma once

#include "platform/scene/trackable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class Fields;
class GameObject;
class Transform;

// Anything attached to a scene object: the game's behaviours and the engine's own parts (colliders, bodies,
// agents, animators, sources, UI elements). The engine drives the lifecycle; subclasses override the hooks.
//
// Awake runs once, when the object is first active in the hierarchy (at creation, scene load or first
// activation). OnEnable follows it and runs again at every later activation or enabling; OnDisable mirrors
// it. OnDestroy runs at the deferred destroy, for components that were awoken.
class Component : public Trackable {
  public:
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy, with OnEnable delivered.
    bool isActiveAndEnabled() const { return running_; }
    bool awoken() const { return awoken_; }

    // Lists the authored fields and named operations (see Fields). Subclasses call their base's Describe
    // first.
    virtual void Describe(Fields& fields);
    // The registered content type name ("Rigidbody", "MovementStateManager").
    std::string_view TypeName() const;
    // Calls a named operation now; false (and a log line) when there is none by that name or the argument
    // does not fit.
    bool CallOperation(std::string_view operation, const struct OpArgument& argument);
    bool HasOperation(std::string_view operation);
    // Checks the authored settings; appends one message per problem (object path, field, what is wrong) and
    // returns false when there was any. The content loader calls it after filling the fields; components that
    // can be set up badly (colliders, bodies) override it.
    virtual bool Validate(std::vector<std::string>& /*errors*/) const { return true; }
    // Checks what the component expects of the objects around it (an animation controller below it that has
    // the parameters it sets, say), once the whole scene or template is built and before anything wakes.
    // Appends one message per problem, naming the object and what is missing; any message keeps the scene
    // or template from loading.
    virtual void CheckSurroundings(std::vector<std::string>& /*errors*/) const {}
    // Called after a described field of a running component was written from outside (the scenario
    // runner's set), so a component whose setters keep something else in line can take the new value in.
    virtual void OnFieldsChanged() {}

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend class GameCallGuard;

    // Brings the lifecycle in line with the object's activity and the enabled flag.
    void RefreshLifecycle();
    // Engine-internal hooks around the public lifecycle (behaviours join and leave the frame lists here).
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    virtual void OnStartedRunning() {}

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;
    bool destroyed_ = false;
    uint32_t reportedFailures_ = 0;  // one bit per GameCall already reported for this component
};

}  // namespace platform
