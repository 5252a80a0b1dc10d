#pragma once

#include "platform/math/types.h"
#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/fields.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite_asset.h"

namespace game {

// The look of the splash screen and the privacy dialog, authored at "TarnixSDK/Tarnix SDK UI Setting".
// A part with a picture shows it tinted white; a part without one is tinted with its colour.
struct TarnixSDKUISettings {
    using Picture = platform::AssetRef<platform::Image>;
    using FontAsset = platform::AssetRef<platform::Font>;
    using Color = platform::Color;

    Picture PrivacyDialogBGSprite;
    Color PrivacyDialogBGColor{0.85490197f, 0.64705884f, 0.1254902f, 1};
    Color PrivacyTextColor{0, 0, 0, 1};
    Picture PrivacyAcceptButtonSprite;
    Color PrivacyAcceptButtonColor{0.2660069f, 0.7490194f, 0.3430089f, 1};
    Color PrivacyAcceptButtonTextColor{0.8773585f, 0.8773585f, 0.8773585f, 1};
    Color PrivacyLinkButtonTextColor{0, 0.1677492f, 0.7490195f, 1};
    Picture PrivacyCloseButtonSprite;
    Color PrivacyCloseButtonColor{1, 1, 1, 1};
    FontAsset PrivacyFont;
    Picture SplashScreenBGSprite;
    Color SplashScreenBGColor{1, 1, 1, 1};
    Picture SplashScreenGameLogo;
    Picture SplashProgressBarBGSprite;
    Color SplashProgressBarBGColor{0, 0, 0, 1};
    Picture SplashProgressBarFillSprite;
    Color SplashProgressBarFillColor{0, 0.3596484f, 0.7490198f, 1};
    Color SplashProgressBarTextColor{1, 1, 1, 1};
    FontAsset SplashFont;

    void Describe(platform::Fields& f);
};

}  // namespace game
