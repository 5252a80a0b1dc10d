#pragma once

#include "platform/scene/asset_ref.h"
#include "platform/scene/field_type.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

#include <string>
#include <vector>

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::string_view names[] = {"upperLeft",  "upperCenter",  "upperRight",
                                                 "middleLeft", "middleCenter", "middleRight",
                                                 "lowerLeft",  "lowerCenter",  "lowerRight"};
};

// A label. Texts are UTF-16 (lengths count 16-bit units, as the game's typing effect does). Lines break at
// '\n' and wrap at spaces to the rect's width; a word longer than the width overflows. With no font the UI
// system's default font is used.
class Text : public Graphic {
  public:
    std::u16string text;
    AssetRef<Font> font;
    int fontSize = 14;  // reference units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }
    void Describe(Fields& f) override;

    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;

    struct Line {
        size_t begin = 0, end = 0;  // [begin, end) in the decoded text
        float width = 0;            // bake pixels
    };

  private:
    // Kept between draws so a label drawn every frame allocates nothing: the decoded text is redone only when
    // the text changes, the line list reuses its storage.
    mutable std::u16string decodedFrom_;
    mutable std::u32string decoded_;
    mutable std::vector<Line> lines_;
};

}  // namespace platform
