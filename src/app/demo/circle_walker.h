#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>

namespace platform {
class Animator;
}

namespace game::demo {

// Walks its object round a circle on the ground, facing the way it goes, and tells the Animator how fast
// (the controller's speed parameter turns Idle into Walk; the poser scales the stride by it).
class CircleWalker : public platform::Behaviour {
  public:
    platform::Vector3 centre{0, 0, 0};
    float radius = 3;      // metres
    float speed = 1.2f;    // metres per second along the circle; negative walks the other way
    float startAngle = 0;  // degrees round the circle from +X towards +Z
    std::string speedParameter = "Speed";
    platform::Ref<platform::Animator> animator;  // empty: the Animator on this object

    void Describe(platform::Fields& f) override;

    float angle() const { return angle_; }  // degrees, where it is now

  protected:
    void Start() override;
    void Update() override;

  private:
    void Place();

    float angle_ = 0;
};

}  // namespace game::demo
