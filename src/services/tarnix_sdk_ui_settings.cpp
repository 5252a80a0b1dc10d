/*
 * Hands every field of the look record to the platform's field visitor under a fixed string key:
 * first the privacy dialog's pictures, colours and font, then the splash screen's. The splash
 * manager reads the latter half through TarnixSDK::UISettings and falls back on the header's
 * defaults when no record loads, so those defaults are a working look too.
 */
#include "services/tarnix_sdk_ui_settings.h"

namespace game {

void TarnixSDKUISettings::Describe(platform::Fields& f) {
    f("PrivacyDialogBGSprite", PrivacyDialogBGSprite);
    f("PrivacyDialogBGColor", PrivacyDialogBGColor);
    f("PrivacyTextColor", PrivacyTextColor);
    f("PrivacyAcceptButtonSprite", PrivacyAcceptButtonSprite);
    f("PrivacyAcceptButtonColor", PrivacyAcceptButtonColor);
    f("PrivacyAcceptButtonTextColor", PrivacyAcceptButtonTextColor);
    f("PrivacyLinkButtonTextColor", PrivacyLinkButtonTextColor);
    f("PrivacyCloseButtonSprite", PrivacyCloseButtonSprite);
    f("PrivacyCloseButtonColor", PrivacyCloseButtonColor);
    f("PrivacyFont", PrivacyFont);
    f("SplashScreenBGSprite", SplashScreenBGSprite);
    f("SplashScreenBGColor", SplashScreenBGColor);
    f("SplashScreenGameLogo", SplashScreenGameLogo);
    f("SplashProgressBarBGSprite", SplashProgressBarBGSprite);
    f("SplashProgressBarBGColor", SplashProgressBarBGColor);
    f("SplashProgressBarFillSprite", SplashProgressBarFillSprite);
    f("SplashProgressBarFillColor", SplashProgressBarFillColor);
    f("SplashProgressBarTextColor", SplashProgressBarTextColor);
    f("SplashFont", SplashFont);
}

}  // namespace game
