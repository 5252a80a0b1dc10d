/*
 * Runs the splash screen in two ways that share one screen object, one bar and the
 * showingSplashScreen flag. The start-up display begins loading the next scene, holds it back
 * until the reports it waits for have come, then raises AllSDKsLoaded and lets the scene in. The
 * timed display fills the bar over a given time and hides the screen again. Both call
 * CheckSplashScreen first, so the screen is made on first use.
 */
#include "services/tarnix_splash_screen_manager.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"
#include "services/tarnix_sdk.h"
#include "services/tarnix_splash_screen_data.h"
#include "services/ui_styling.h"

#include <algorithm>

namespace game {

using platform::Log;

namespace {

// Fits the logo's authored box to the picture's proportions, so it is never stretched.
void KeepAspect(platform::UiImage& logo) {
    auto* rect = logo.gameObject().GetComponent<platform::RectTransform>();
    if (!rect || !logo.sprite || logo.sprite->width <= 0 || logo.sprite->height <= 0) return;
    const float aspect = static_cast<float>(logo.sprite->width) / static_cast<float>(logo.sprite->height);
    platform::Vector2& size = rect->sizeDelta;
    if (size.x <= 0 || size.y <= 0) return;
    // Only the side that is too long shrinks, so the logo stays inside its authored box: a 400 by
    // 200 box with a square picture (aspect 1) becomes 200 by 200.
    if (size.x / size.y > aspect) {
        size.x = size.y * aspect;
    } else {
        size.y = size.x / aspect;
    }
}

}  // namespace

void TarnixSplashScreenManager::Start() {
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        board->ShowSplashScreenAtStart.Add(this, &TarnixSplashScreenManager::ShowSplashScreen);
        board->ShowSplashScreenForInterval.Add(this, &TarnixSplashScreenManager::ShowSplashScreenTimed);
    }
}

void TarnixSplashScreenManager::CheckSplashScreen() {
    // The screen is made and styled once; later displays reuse it with the look it got then.
    if (SplashScreenObject) return;
    const auto settings = TarnixSDK::Settings();
    const bool portrait = settings && settings->isPortrait;
    platform::GameObject* made = platform::Instantiate(
        portrait ? SplashScreenPortraitTemplate : SplashScreenLandscapeTemplate, &gameObject());
    if (!made) {
        Log::Error("TarnixSplashScreenManager on {}: no {} splash screen template", gameObject().Path(),
                   portrait ? "portrait" : "landscape");
        return;
    }
    // Kept before the parts are looked up, so a template without TarnixSplashScreenData is still
    // shown, unstyled and with no bar to drive, and is not made again at the next call.
    SplashScreenObject = made;
    FillParent(*made);

    auto* data = made->GetComponent<TarnixSplashScreenData>();
    if (!data) {
        Log::Error("the splash screen template {} has no TarnixSplashScreenData", made->name());
        return;
    }
    const auto loaded = TarnixSDK::UISettings();
    // A missing look record gives the default colours rather than no splash screen.
    const TarnixSDKUISettings look = loaded ? *loaded : TarnixSDKUISettings{};
    StylePart(data->Background.get(), look.SplashScreenBGSprite, look.SplashScreenBGColor);
    if (platform::UiImage* logo = data->Logo.get()) {
        if (look.SplashScreenGameLogo) {
            logo->sprite = look.SplashScreenGameLogo;
            KeepAspect(*logo);
        } else {
            // Unlike the other parts, a logo has no colour to fall back on, so without a picture
            // it is hidden.
            logo->gameObject().SetActive(false);
        }
    }
    StylePart(data->ProgressBGBar.get(), look.SplashProgressBarBGSprite, look.SplashProgressBarBGColor);
    StylePart(data->ProgressFillBar.get(), look.SplashProgressBarFillSprite, look.SplashProgressBarFillColor);
    StyleLabel(data->ProgressBarText.get(), look.SplashProgressBarTextColor, look.SplashFont);
    loadingBar = data->LoadingBar;
}

void TarnixSplashScreenManager::ShowSplashScreen() {
    CheckSplashScreen();
    const auto settings = TarnixSDK::Settings();
    waitForAds_ = settings && settings->enableAds;
    waitForAnalytics_ = settings != nullptr;
    // With no settings record both waits are off, so this is true at once and LoadSceneAsync skips
    // its waiting loop.
    SDksReady = !waitForAds_ && !waitForAnalytics_;
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        board->AdSdkLoaded.Add(this, &TarnixSplashScreenManager::OnAdSdkLoaded);
        board->AnalyticsLoaded.Add(this, &TarnixSplashScreenManager::OnAnalyticsLoaded);
    }
    // Either display sets this flag, so a request made while one is running neither resets the bar
    // nor starts a second sequence.
    if (showingSplashScreen) return;
    showingSplashScreen = true;
    SetBar(0);
    if (SplashScreenObject) SplashScreenObject->SetActive(true);
    StartSequence(LoadSceneAsync());
}

void TarnixSplashScreenManager::OnAdSdkLoaded() {
    AdSdkReady = true;
    // The two reports may come in either order: each handler records its own and is satisfied by
    // the other's arrival or by its not being awaited. With ads off, the analytics report alone
    // completes the pair.
    SDksReady = AnalyticsSdkReady || !waitForAnalytics_;
}

void TarnixSplashScreenManager::OnAnalyticsLoaded() {
    AnalyticsSdkReady = true;
    SDksReady = AdSdkReady || !waitForAds_;
}

platform::Sequence TarnixSplashScreenManager::LoadSceneAsync() {
    float t = 0;
    async = engine().Service<platform::SceneManager>().LoadSceneAsync(NextSceneIndex);
    // Holds the next scene back until the end of this sequence, so it cannot replace the splash
    // while the SDKs are still coming up.
    async->allowSceneActivation = false;
    while (!SDksReady) {
        // The test comes before the step, so the bar stops just past the limit. With a limit of
        // 0.42 and a finish time of 5 s it creeps for about 2.1 s, then stands still while the
        // wait goes on.
        if (t <= MaxFillLimit_TarnixSDK) {
            t += platform::Time::deltaTime() / LoadingFinishTime;
            SetBar(t);
        }
        co_await platform::NextFrame();
    }
    // Raised before the scene is let in, so listeners hear of it while the splash is still up.
    if (TarnixEventManager* board = TarnixEventManager::Instance()) board->AllSDKsLoaded.Raise();
    SetBar(0.95f);
    co_await platform::WaitSeconds(0.2);
    showingSplashScreen = false;
    Log::Info("{}", tarnix_keys::kNextSceneReady);
    async->allowSceneActivation = true;
    if (async->failed()) Log::Error("the splash screen has no scene to go on to (index {})", NextSceneIndex);
}

void TarnixSplashScreenManager::ShowSplashScreenTimed(float time) {
    CheckSplashScreen();
    if (showingSplashScreen) return;
    showingSplashScreen = true;
    SetBar(0);
    if (SplashScreenObject) SplashScreenObject->SetActive(true);
    StartSequence(ShowSplashForTime(time));
}

platform::Sequence TarnixSplashScreenManager::ShowSplashForTime(float time) {
    float t = 0;
    while (true) {
        // A time of 4 s at 0.02 s a frame adds 0.005 a pass, about 200 frames in all. A time of
        // zero or less adds 2, which ends the loop in its first pass without dividing by zero or
        // waiting a frame.
        t += time > 0 ? platform::Time::deltaTime() / time : 2.0f;
        SetBar(t);
        if (t > 1) break;
        co_await platform::NextFrame();
    }
    if (SplashScreenObject) SplashScreenObject->SetActive(false);
    showingSplashScreen = false;
}

void TarnixSplashScreenManager::SetBar(float value) {
    // A missing bar is skipped, so both sequences run to their end without one.
    if (platform::Slider* bar = loadingBar.get()) bar->SetValueWithoutNotify(value);
}

float TarnixSplashScreenManager::barValue() const {
    const platform::Slider* bar = loadingBar.get();
    // 0 stands for a missing bar as well as an empty one.
    return bar ? bar->value() : 0;
}

void TarnixSplashScreenManager::Describe(platform::Fields& f) {
    f("SplashScreenPortraitTemplate", SplashScreenPortraitTemplate);
    f("SplashScreenLandscapeTemplate", SplashScreenLandscapeTemplate);
    f("SplashScreenObject", SplashScreenObject);
    f("loadingBar", loadingBar);
    f("NextSceneIndex", NextSceneIndex);
    f("AdSdkReady", AdSdkReady);
    f("AnalyticsSdkReady", AnalyticsSdkReady);
    f("SDksReady", SDksReady);
    f("showingSplashScreen", showingSplashScreen);
    f("MaxFillLimit_TarnixSDK", MaxFillLimit_TarnixSDK);
    f("LoadingFinishTime", LoadingFinishTime);
    f.op("ShowSplashScreen", &TarnixSplashScreenManager::ShowSplashScreen);
    f.op("ShowSplashScreenTimed", &TarnixSplashScreenManager::ShowSplashScreenTimed);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixSplashScreenManager)
