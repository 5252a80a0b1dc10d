#pragma once

#include "platform/scene/field_type.h"

#include <string_view>

namespace platform {

// The procedural meshes, each centred on its object: box 1x1x1, sphere diameter 1, capsule height 2 and
// diameter 1, cylinder height 2 and diameter 1 (all along Y), plane 10x10 in XZ facing +Y.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Count };

}  // namespace platform

template <>
struct platform::EnumNames<platform::PrimitiveType> {
    static constexpr std::string_view names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
};
