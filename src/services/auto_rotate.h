#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_type.h"
#include "platform/scene/fields.h"

namespace game {

enum class RotationSpace { Self, World };

}  // namespace game

template <>
struct platform::EnumNames<game::RotationSpace> {
    static constexpr std::string_view names[] = {"Self", "World"};
};

namespace game {

// A per-second drift: a movement in metres or a turn in degrees about x, y and z, along the object's own
// axes or the world's.
struct RotData {
    platform::Vector3 offset{0, 0, 0};
    RotationSpace rotationSpace = RotationSpace::Self;
    void Describe(platform::Fields& f) {
        f("offset", offset);
        f("rotationSpace", rotationSpace);
    }
};

// Keeps an object drifting and turning (a spinning logo, a slowly circling prop).
class AutoRotate : public platform::Behaviour {
  public:
    RotData moveScale;
    RotData rotateScale;

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;
};

}  // namespace game
