#pragma once

#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/field_type.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_asset.h"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

template <>
struct EnumNames<ImageType> {
    static constexpr std::string_view names[] = {"simple", "filled"};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::string_view names[] = {"left", "right"};
};

// A rectangle of colour, or a sprite tinted by the colour ("Image" in content). A filled image shows only
// fillAmount of its width, from fillOrigin (health bars).
class UiImage : public Graphic {
  public:
    AssetRef<Image> sprite;  // none: solid colour
    ImageType imageType = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;

    void Describe(Fields& f) override;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;

  private:
    float fillAmount_ = 1;
};

}  // namespace platform
