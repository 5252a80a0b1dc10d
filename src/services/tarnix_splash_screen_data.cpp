/*
 * Exposes the template's part references by name, so that the splash manager can find the bar,
 * images and label without searching the screen's children.
 */
#include "services/tarnix_splash_screen_data.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

void TarnixSplashScreenData::Describe(platform::Fields& f) {
    f("LoadingBar", LoadingBar);
    f("ProgressFillBar", ProgressFillBar);
    f("ProgressBGBar", ProgressBGBar);
    f("ProgressBarText", ProgressBarText);
    f("Background", Background);
    f("Logo", Logo);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixSplashScreenData)
