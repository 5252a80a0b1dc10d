#pragma once

#include "platform/math/types.h"
#include "platform/scene/fields.h"

#include <string_view>
#include <vector>

namespace platform {

struct GradientColorKey {
    Color color;     // alpha ignored: alpha has its own keys
    float time = 0;  // 0..1
    void Describe(Fields& f) {
        f("color", color);
        f("time", time);
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  // 0..1
    void Describe(Fields& f) {
        f("alpha", alpha);
        f("time", time);
    }
};

enum class GradientMode { Blend, Fixed };
template <>
struct EnumNames<GradientMode> {
    static constexpr std::string_view names[] = {"Blend", "Fixed"};
};

// Colour over a 0..1 parameter (particle lifetime, along a line). Colour and alpha are keyed separately.
// Outside the keys the nearest key holds; with no keys the colour is white and opaque. Keys need not be
// authored in order.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;  // Fixed: the first key at or after t, no blending

    Color Evaluate(float t) const;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
    }
    // A two-key gradient from `a` to `b` (alpha too).
    static Gradient Between(const Color& a, const Color& b);

    void Describe(Fields& f) {
        f("colorKeys", colorKeys);
        f("alphaKeys", alphaKeys);
        f("mode", mode);
    }
};

}  // namespace platform
