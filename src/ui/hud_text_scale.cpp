/*
 * Applies the chosen text size once: Start scales the fonts, then, for a larger size only,
 * heightens the listed panels and moves what lies below them.
 */
#include "ui/hud_text_scale.h"

#include "core/accessibility_settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace game {

void HudTextScale::Start() {
    scale = AccessibilitySettings::TextScale(AccessibilitySettings::Load().textSize);
    if (scale == 1) return;
    // A text under two listed roots would be scaled twice, so roots must not contain one another.
    if (roots.empty()) ScaleTexts(gameObject());
    for (const auto& r : roots)
        if (platform::GameObject* root = r.get()) ScaleTexts(*root);
    if (scale < 1) return;
    // A wrapped text grows both ways: each line is taller and holds fewer words, so the panel behind it
    // needs the square of the text's growth.
    float growth = 0;
    for (const auto& g : grown) {
        platform::RectTransform* rect = g.get();
        if (!rect) continue;
        const float taller = rect->sizeDelta.y * scale * scale;
        // The largest growth wins. At scale 1.25 a panel 100 high becomes 156.25, a growth of
        // 56.25, and everything in pushedDown moves by that one amount.
        growth = std::max(growth, taller - rect->sizeDelta.y);
        rect->sizeDelta.y = taller;
    }
    for (const auto& p : pushedDown)
        if (platform::RectTransform* rect = p.get()) rect->anchoredPosition.y -= growth;
}

void HudTextScale::ScaleTexts(platform::GameObject& root) const {
    // Sizes are whole numbers: 14 at 1.25 gives 17.5, rounded to 18, and none falls below 1.
    for (platform::Text* text : root.GetComponentsInChildren<platform::Text>(true))
        text->fontSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
}

void HudTextScale::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("roots", roots);
    f("grown", grown);
    f("pushedDown", pushedDown);
    f("scale", scale);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::HudTextScale)
