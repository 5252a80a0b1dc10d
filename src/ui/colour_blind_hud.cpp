/*
 * Applies the player's colour-blind choice to the HUD once, in Start.
 */
#include "ui/colour_blind_hud.h"

#include "core/accessibility_settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_image.h"

namespace game {

void ColourBlindHud::Start() {
    on = AccessibilitySettings::Load().colourBlindHud;
    // The marks are set either way, so those authored as active are hidden when the choice is off.
    for (const auto& o : showWhenOn)
        if (platform::GameObject* g = o.get()) g->SetActive(on);
    // With the choice off, the images keep their authored sprites.
    if (!on) return;
    for (const auto& i : patterned)
        if (platform::UiImage* image = i.get()) image->sprite = pattern;
}

void ColourBlindHud::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("showWhenOn", showWhenOn);
    f("patterned", patterned);
    f("pattern", pattern);
    f("on", on);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::ColourBlindHud)
