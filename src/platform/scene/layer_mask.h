#pragma once

#include <cstdint>

namespace platform {

// A set of layers (bit n = layer n). In content: a number or a list of layer names.
struct LayerMask {
    uint32_t value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask Everything() { return {0xffffffffu}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace platform
