/*
 * Maps a distance to a 0 to 1 reading each frame and writes it to the slider and the handle's
 * colour; either widget may be absent.
 */
#include "missions/suspicion_bar.h"

#include "missions/suspicion_meter.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

namespace game {

void SuspicionBar::Start() {
    if (platform::Slider* bar = suspicionBar.get()) bar->SetValue(0);
    // Replaces any gradient loaded from the scene, so the colours always come from
    // suspicion_meter.
    suspicionGradient = suspicion_meter::MakeGradient();
}

void SuspicionBar::Update() {
    // With limits 5 and 25, a distance of 15 reads 0.5, which is green.
    const float t = suspicion_meter::Level(currentDistance, minDistance, maxDistance);
    if (platform::Slider* bar = suspicionBar.get()) bar->SetValue(t);
    if (platform::UiImage* handle = sliderHandle.get()) handle->color = suspicionGradient.Evaluate(t);
}

void SuspicionBar::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("suspicionBar", suspicionBar);
    f("sliderHandle", sliderHandle);
    f("suspicionGradient", suspicionGradient);
    f("maxDistance", maxDistance);
    f("minDistance", minDistance);
    f("currentDistance", currentDistance);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::SuspicionBar)
