/*
 * Translates the slider's value into one of three shapes, showing one and hiding the others. The
 * setting is read once in Start, so a later change takes effect only when Start runs on a fresh
 * component.
 */
#include "missions/suspicion_handle_shape.h"

#include "core/accessibility_settings.h"
#include "missions/suspicion_meter.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/slider.h"

namespace game {
namespace {

// Called every frame, so it touches the object only when its state differs; an empty reference is
// skipped.
void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void SuspicionHandleShape::Start() {
    on = AccessibilitySettings::Load().colourBlindHud;
    for (const auto& o : showWhenOn) Show(o, on);
    // LateUpdate returns early while the setting is off, so shapes authored as visible have to be
    // hidden here.
    if (!on) {
        Show(safeShape, false);
        Show(warningShape, false);
        Show(dangerShape, false);
    }
}

void SuspicionHandleShape::LateUpdate() {
    const platform::Slider* m = meter.get();
    if (!on || !m) return;
    // Uses the normalized value because the bands are defined on 0 to 1, whatever range the slider
    // has.
    const suspicion_meter::Band band = suspicion_meter::BandOf(m->normalizedValue());
    Show(safeShape, band == suspicion_meter::Band::Safe);
    Show(warningShape, band == suspicion_meter::Band::Warning);
    Show(dangerShape, band == suspicion_meter::Band::Danger);
}

void SuspicionHandleShape::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("meter", meter);
    f("safeShape", safeShape);
    f("warningShape", warningShape);
    f("dangerShape", dangerShape);
    f("showWhenOn", showWhenOn);
    f("on", on);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::SuspicionHandleShape)
