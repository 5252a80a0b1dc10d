#pragma once

#include "platform/math/types.h"
#include "platform/render/image.h"
#include "platform/scene/fields.h"

#include <memory>

namespace platform {

// How a surface looks: a colour, optionally multiplied by a texture (uv 0..1 per face).
struct Material {
    Color color{1, 1, 1, 1};
    bool unlit = false;  // ignores lights (sky domes, glowing signs)
    // Shared so pooled copies of an object can use one image; set from code (no content field yet).
    std::shared_ptr<const Image> texture;

    void Describe(Fields& f) {
        f("color", color);
        f("unlit", unlit);
    }
};

}  // namespace platform
