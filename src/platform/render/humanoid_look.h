#pragma once

#include "platform/math/types.h"

namespace platform {

// How one character's jointed body is dressed: a colour per region and how broad it is built. Height comes
// from the pose (or the object's scale), so a look only says what the clothes and the frame are.
struct HumanoidLook {
    Color shirt{0.25f, 0.35f, 0.6f, 1};     // chest, spine and upper arms
    Color trousers{0.25f, 0.35f, 0.6f, 1};  // hips and legs
    Color sleeves{0.85f, 0.68f, 0.55f, 1};  // lower arms (skin for short sleeves)
    Color head{0.85f, 0.68f, 0.55f, 1};     // the head (skin, or a mask or helmet)
    float bulk = 1;                         // width and depth of the trunk and limbs, 1 = average build
};

}  // namespace platform
