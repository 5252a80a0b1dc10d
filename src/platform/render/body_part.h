#pragma once

#include "platform/math/types.h"
#include "platform/render/primitive_type.h"

namespace platform {

// One piece of a composite body (a character's limb, a car's wheel): a primitive mesh placed by `model`
// (object space, scale included) and its colour.
struct BodyPart {
    Matrix4 model{1.0f};
    PrimitiveType mesh = PrimitiveType::Box;
    Color color;
};

}  // namespace platform
