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
    bool unlit = false;  // a lamp: its own colour in sun and shade alike
};

}  // namespace platform
