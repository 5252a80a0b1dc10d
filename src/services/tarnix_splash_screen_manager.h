#pragma once

#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
#include "platform/ui/slider.h"

#include <memory>

namespace game {

// The splash screen: made from the portrait or landscape template and styled from the look record, it
// creeps its bar towards a limit while the ad SDK and analytics come up and the next scene loads in the
// background, then lets that scene in. Shown for a set time with a bar that fills, it covers the moment
// before an app-open ad.
class TarnixSplashScreenManager : public platform::Behaviour {
  public:
    platform::AssetRef<platform::Template> SplashScreenPortraitTemplate;
    platform::AssetRef<platform::Template> SplashScreenLandscapeTemplate;
    platform::Ref<platform::GameObject> SplashScreenObject;
    platform::Ref<platform::Slider> loadingBar;
    int NextSceneIndex = 1;
    bool AdSdkReady = false;
    bool AnalyticsSdkReady = false;
    bool SDksReady = false;
    bool showingSplashScreen = false;
    float MaxFillLimit_TarnixSDK = 0.42f;
    float LoadingFinishTime = 5;  // seconds the start-up bar would take from 0 to 1
    std::shared_ptr<platform::SceneLoadOperation> async;

    // Start-up display (listener of ShowSplashScreenAtStart).
    void ShowSplashScreen();
    // Timed display (listener of ShowSplashScreenForInterval).
    void ShowSplashScreenTimed(float time);
    void CheckSplashScreen();
    platform::Sequence LoadSceneAsync();
    platform::Sequence ShowSplashForTime(float time);

    // Which ready reports the start-up display waits for. With ads switched off no ad report will ever come,
    // and with the settings record missing neither will; the display does not wait for what cannot come.
    bool waitsForAds() const { return waitForAds_; }
    bool waitsForAnalytics() const { return waitForAnalytics_; }
    float barValue() const;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void OnAdSdkLoaded();
    void OnAnalyticsLoaded();
    void SetBar(float value);

    bool waitForAds_ = true;
    bool waitForAnalytics_ = true;
};

}  // namespace game
