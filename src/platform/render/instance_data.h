#pragma once

#include "platform/math/types.h"

namespace platform {

// What each instance of an instanced mesh draw carries to the GPU.
struct InstanceData {
    Matrix4 model;
    Vector4 color;
};

}  // namespace platform
