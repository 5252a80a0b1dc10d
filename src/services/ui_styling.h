#pragma once

#include "platform/math/types.h"
#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/game_object.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace game {

// The one styling rule of the splash screen and the privacy dialog: a part given a picture shows it tinted
// white; a part without one keeps its own picture and takes the record's colour. Missing parts are skipped.
inline void StylePart(platform::UiImage* part, const platform::AssetRef<platform::Image>& picture,
                      platform::Color color) {
    if (!part) return;
    if (picture) {
        part->sprite = picture;
        part->color = {1, 1, 1, 1};
    } else {
        part->color = color;
    }
}

// A screen made from a template (the splash, a privacy dialog) fills the object it was made under, at
// scale 1.
inline void FillParent(platform::GameObject& screen) {
    if (auto* rect = screen.GetComponent<platform::RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {0, 0};
    }
    screen.transform().SetLocalScale({1, 1, 1});
}

inline void StyleLabel(platform::Text* label, platform::Color color,
                       const platform::AssetRef<platform::Font>& font) {
    if (!label) return;
    label->color = color;
    if (font) label->font = font;
}

}  // namespace game
