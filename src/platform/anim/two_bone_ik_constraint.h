#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class GameObject;

// Makes the left arm reach for `target` (the gun's grip), with the elbow bent toward `hint`; `weight` 0..1 is
// how much. Plain data the game writes (the loadout sets target and hint per gun); the poser reads it.
class TwoBoneIKConstraint : public Component {
  public:
    float weight = 1;
    Ref<GameObject> target;
    Ref<GameObject> hint;

    void Describe(Fields& f) override;
};

}  // namespace platform
