#pragma once

#include "platform/render/quality_settings.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The size the 3D view is drawn at before it is scaled to the window.
struct SceneResolution {
    int width = 1;
    int height = 1;
};

inline SceneResolution SceneResolutionFor(int windowWidth, int windowHeight, const QualityLevel& level) {
    const auto scaled = [&](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * level.resolutionScale)));
    };
    return {scaled(windowWidth), scaled(windowHeight)};
}

}  // namespace platform
