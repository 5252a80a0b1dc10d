#pragma once

#include "platform/scene/layer_mask.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Layer names of the current engine (content/layers.json, see LayerTable).
//     LayerMask ground = Layers::GetMask({"Ground", "Default"});
class Layers {
  public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Unknown names are reported once per call and left out of the mask.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... N>
    static LayerMask GetMask(N... names) {
        return GetMask({std::string_view(names)...});
    }
    static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    // Whether two layers touch in physics (the collision matrix).
    static bool Collide(int a, int b);
};

}  // namespace platform
