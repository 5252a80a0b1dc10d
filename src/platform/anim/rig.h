#pragma once

#include "platform/scene/component.h"

namespace platform {

// The arm rig of a character: its weight (0..1) scales every constraint below it. Plain data the game
// writes; the poser reads it.
class Rig : public Component {
  public:
    float weight = 1;

    void Describe(Fields& f) override;
};

}  // namespace platform
