#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

// The volume around the player inside which the city's characters and traffic exist. Its object carries a
// kinematic body and a trigger collider tagged "Object Culler" (a moving trigger is what makes the spawners'
// static trigger volumes report it). It follows `followTarget` after every frame's updates, so it stands
// where the player (or the player's car) ended the frame.
class ObjectCuller : public platform::Behaviour {
  public:
    static inline InstanceSlot<ObjectCuller> instance{"ObjectCuller"};

    platform::Ref<platform::GameObject> followTarget;  // the player or the car driven; may be empty

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
