/*
 * With a window attached, a requested mode waits in pending_ until TakeRequest hands it over once;
 * without one it becomes current at once.
 */
#include "platform/render/display_settings.h"

namespace platform {

void DisplaySettings::Configure(const DisplayMode& mode) {
    current_ = mode;
    configured_ = true;
}

void DisplaySettings::Request(const DisplayMode& mode) {
    configured_ = true;
    if (windowAttached_) {
        // A second request before the window loop comes round replaces the first.
        pending_ = mode;
    } else {
        current_ = mode;
    }
}

void DisplaySettings::AttachWindow(int desktopWidth, int desktopHeight) {
    windowAttached_ = true;
    desktopWidth_ = desktopWidth;
    desktopHeight_ = desktopHeight;
}

std::optional<DisplayMode> DisplaySettings::TakeRequest() {
    std::optional<DisplayMode> taken = pending_;
    pending_.reset();
    return taken;
}

}  // namespace platform
