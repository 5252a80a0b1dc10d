/*
 * Shrinks a size by one factor for both axes.
 */
#include "platform/render/window_fit.h"

#include <algorithm>

namespace platform {

void FitWindowWithin(int& width, int& height, int maxWidth, int maxHeight) {
    if (maxWidth <= 0 || maxHeight <= 0 || width <= 0 || height <= 0) return;
    if (width <= maxWidth && height <= maxHeight) return;
    // The tighter axis decides: 1600x1200 into 800x900 takes min(0.5, 0.75) and gives 800x600.
    const double scale =
        std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    // At least 1, as truncation can reach 0.
    width = std::clamp(static_cast<int>(width * scale), 1, maxWidth);
    height = std::clamp(static_cast<int>(height * scale), 1, maxHeight);
}

}  // namespace platform
