#pragma once

#include "platform/scene/fields.h"

namespace game {

// The four stats of a playable character, each used directly as its bar's fill (0 empty .. 1 full).
struct PlayerSpecs {
    float health = 0;
    float energy = 0;
    float power = 0;
    float speed = 0;

    void Describe(platform::Fields& f) {
        f("health", health);
        f("energy", energy);
        f("power", power);
        f("speed", speed);
    }
};

}  // namespace game
