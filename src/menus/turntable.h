#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Turns its object slowly about the vertical axis: the stand under the character models of the menu, so
// the chosen character is seen from every side. The models themselves stay at rest on it.
class Turntable : public platform::Behaviour {
  public:
    float degreesPerSecond = 30;

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;
};

}  // namespace game
