#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class GameObject;

// Points the right arm (the weapon hand) at `target`; `weight` 0..1 is how much. Without a target the arm
// points straight ahead of the body. Plain data the game writes; the poser reads it.
class AimConstraint : public Component {
  public:
    float weight = 1;
    Ref<GameObject> target;

    void Describe(Fields& f) override;
};

}  // namespace platform
