#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

// The trigger volume that opens a pursuit: a shape tagged `targetTag` entering it raises OnStartChase. It
// stays armed, so coming back into it replays the pursuit's opening. While the player drives, the car's
// entry volume carries the player's tag, so one `targetTag` of "Player" serves on foot and at the wheel.
//
// A driven car brings two tagged shapes (its entry volume and the player's collision box), which enter a
// few physics steps apart; that is one arrival, so a second shape of a body already inside raises nothing.
class StartChase : public platform::Behaviour {
  public:
    std::string targetTag;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Update() override;

    void Describe(platform::Fields& f) override;

  private:
    struct Inside {
        platform::Ref<platform::Collider> shape;
        platform::Ref<platform::GameObject> mover;  // the body the shape rides on, or the shape's own object
    };
    // Shapes switched off or destroyed inside the volume are never reported leaving: they are dropped every
    // frame, or one switched off inside, carried out and switched on again would still count as inside.
    void ForgetGoneShapes();

    std::vector<Inside> inside_;
};

}  // namespace game
