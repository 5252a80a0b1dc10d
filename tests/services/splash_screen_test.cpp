#include "platform/events/event_trace.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/ad_sdk.h"
#include "platform/ui/rect_transform.h"
#include "services/auto_rotate.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_splash_screen_data.h"
#include "services/tarnix_splash_screen_manager.h"
#include "support/services_world.h"

#include <gtest/gtest.h>

#include <cmath>

using game::TarnixEventManager;
using game::TarnixSplashScreenManager;
using testing_support::ServicesContent;
using testing_support::ServicesWorld;

namespace {

// A later start: the policy was accepted before, so the services come up without a dialog.
void AcceptedBefore(ServicesWorld& w) {
    w.prefs().SetInt("START_POLICY_SHOWN", 1);
    w.prefs().SetInt("HAS_CONSENT", 1);
}

TEST(SplashScreen, ComesUpAfterATenthOfASecondAndLetsTheMenuInOnceBothServicesAreReady) {
    ServicesWorld w;
    AcceptedBefore(w);
    platform::LogCapture::Get().Clear();
    ASSERT_TRUE(w.LoadSplash());
    w.Frames(4);  // 0.08 s
    TarnixSplashScreenManager* splash = w.splash();
    ASSERT_NE(splash, nullptr);
    const platform::Ref<TarnixSplashScreenManager> splashScenes(splash);
    EXPECT_FALSE(splash->showingSplashScreen);
    EXPECT_FALSE(splash->SplashScreenObject);
    w.Frames(3);  // 0.14 s
    EXPECT_TRUE(splash->showingSplashScreen);
    ASSERT_TRUE(splash->SplashScreenObject);
    EXPECT_EQ(splash->SplashScreenObject->name(), "Splash Screen");
    EXPECT_EQ(splash->SplashScreenObject->parent(), &splash->gameObject());
    ASSERT_TRUE(splash->async);

    // The shipped look: a logo picture shown in its own proportions, coloured parts.
    auto* data = splash->SplashScreenObject->GetComponent<game::TarnixSplashScreenData>();
    ASSERT_TRUE(data->Logo);
    EXPECT_TRUE(data->Logo->gameObject().activeSelf());
    EXPECT_TRUE(data->Logo->sprite);

    // The ad SDK answers after 0.5 s, analytics at once: the bar jumps to 0.95 and 0.2 s later the menu is
    // in.
    ASSERT_TRUE(w.RunUntil([&] { return splash->SDksReady; }, 2));
    EXPECT_TRUE(splash->AdSdkReady);
    EXPECT_TRUE(splash->AnalyticsSdkReady);
    EXPECT_FLOAT_EQ(splash->barValue(), 0.95f);
    EXPECT_FALSE(platform::LogCapture::Get().Contains("TarnixSDK: Next scene is ready."));
    w.Frames(9);
    EXPECT_FALSE(platform::LogCapture::Get().Contains("TarnixSDK: Next scene is ready."));
    w.Frames(2);  // 0.2 s
    EXPECT_TRUE(platform::LogCapture::Get().Contains("TarnixSDK: Next scene is ready."));
    w.Frames(2);
    EXPECT_EQ(w.ActiveScene(), "Main Menu");
    // The services root came along; the splash did not (the menu has a cover of its own for app-open ads).
    EXPECT_NE(TarnixEventManager::_instance.TryGet(), nullptr);
    EXPECT_FALSE(splashScenes);
    ASSERT_NE(w.splash(), nullptr);
    EXPECT_FALSE(w.splash()->showingSplashScreen);
}

TEST(SplashScreen, TheBarCreepsToJustAboveItsLimitAndWaitsThereForTheAdSdk) {
    ServicesContent content(ServicesContent::O().Network([](nlohmann::json& n) { n["initLatency"] = 10; }));
    ServicesWorld w(content.dir());
    AcceptedBefore(w);
    ASSERT_TRUE(w.LoadSplash());
    w.Frames(7);
    TarnixSplashScreenManager* splash = w.splash();
    ASSERT_TRUE(splash->showingSplashScreen);
    // 0.2 a second from 0.
    w.Seconds(1.0);
    EXPECT_NEAR(splash->barValue(), 0.2f, 0.01f);
    EXPECT_TRUE(splash->AnalyticsSdkReady);
    EXPECT_FALSE(splash->AdSdkReady);
    // It stops at the first value past 0.42 (about 2.1 s) and stays there while the ad SDK takes its time.
    w.Seconds(2.0);
    const float rest = splash->barValue();
    EXPECT_GT(rest, 0.42f);
    EXPECT_LT(rest, 0.43f);
    w.Seconds(5.0);
    EXPECT_FLOAT_EQ(splash->barValue(), rest);
    EXPECT_EQ(w.ActiveScene(), "Tarnix_SplashScreen");
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "Main Menu"; }, 4));
}

// The splash must not wait for a report that cannot come.
struct NoWaitCase {
    const char* name;
    ServicesContent::Options content;
    bool waitsForAnalytics;
};

class SplashWithoutServices : public ::testing::TestWithParam<NoWaitCase> {};

TEST_P(SplashWithoutServices, StillReachesTheMenu) {
    ServicesContent content(GetParam().content);
    ServicesWorld w(content.dir());
    AcceptedBefore(w);
    platform::LogCapture::Get().Clear();
    ASSERT_TRUE(w.LoadSplash());
    w.Frames(7);
    TarnixSplashScreenManager* splash = w.splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->waitsForAds());
    EXPECT_EQ(splash->waitsForAnalytics(), GetParam().waitsForAnalytics);
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "Main Menu"; }, 1.0));
    EXPECT_FALSE(w.engine().Service<platform::AdSdk>().isInitialized());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplashWithoutServices,
    ::testing::Values(
        NoWaitCase{"AdsOff", ServicesContent::O().Settings([](nlohmann::json& s) { s["enableAds"] = false; }),
                   true},
        NoWaitCase{"NoSettingsRecord", ServicesContent::O().WithoutSettings(), false},
        NoWaitCase{"DamagedSettingsRecord",
                   ServicesContent::O().SettingsText("{\"enableAds\": true, \"AccountKey\": \"abc"), false},
        NoWaitCase{"SettingsOfTheWrongKind",
                   ServicesContent::O().Settings([](nlohmann::json& s) { s["enableAds"] = "yes"; }), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplashScreen, AMissingSettingsRecordIsAnErrorNamingItsPath) {
    ServicesContent content(ServicesContent::O().WithoutSettings());
    ServicesWorld w(content.dir());
    platform::LogCapture::Get().Clear();
    ASSERT_TRUE(w.LoadSplash());
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "Main Menu"; }, 1.0));
    EXPECT_TRUE(
        platform::LogCapture::Get().Contains("\"TarnixSDK/Tarnix SDK Setting\" is missing or damaged"));
    // Nothing was asked of the player: no dialog, nothing stored.
    EXPECT_FALSE(w.prefs().HasKey("START_POLICY_SHOWN"));
}

TEST(SplashScreen, ATimedDisplayFillsItsBarInItsTimeThenHidesAndIgnoresASecondRequest) {
    ServicesWorld w;
    ASSERT_TRUE(w.LoadSplash());
    w.Frames(1);  // every listener is in place
    TarnixSplashScreenManager* splash = w.splash();
    TarnixEventManager* board = TarnixEventManager::Instance();
    board->ShowSplashScreenForInterval.Raise(5);
    ASSERT_TRUE(splash->showingSplashScreen);
    w.Seconds(2.5);
    EXPECT_NEAR(splash->barValue(), 0.5f, 0.01f);
    EXPECT_TRUE(splash->SplashScreenObject->activeSelf());
    board->ShowSplashScreenForInterval.Raise(1);  // a display runs: changes nothing
    w.Seconds(1.0);
    EXPECT_NEAR(splash->barValue(), 0.7f, 0.01f);
    w.Seconds(1.6);
    EXPECT_FALSE(splash->SplashScreenObject->activeSelf());
    EXPECT_FALSE(splash->showingSplashScreen);
    // A second display reuses the screen made the first time.
    platform::GameObject* screen = splash->SplashScreenObject.get();
    board->ShowSplashScreenForInterval.Raise(1);
    w.Frames(1);
    EXPECT_EQ(splash->SplashScreenObject.get(), screen);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(splash->gameObject().children().size(), 1u);
}

TEST(SplashScreen, APortraitGameGetsThePortraitTemplate) {
    for (const bool portrait : {false, true}) {
        ServicesContent content(
            ServicesContent::O().Settings([&](nlohmann::json& s) { s["isPortrait"] = portrait; }));
        ServicesWorld w(content.dir());
        ASSERT_TRUE(w.LoadSplash());
        w.Frames(1);
        w.splash()->CheckSplashScreen();
        auto* data = w.splash()->SplashScreenObject->GetComponent<game::TarnixSplashScreenData>();
        ASSERT_NE(data, nullptr);
        // The portrait bar is the narrow one.
        auto* bar = data->LoadingBar->gameObject().GetComponent<platform::RectTransform>();
        EXPECT_EQ(bar->sizeDelta.x < 800, portrait);
    }
}

TEST(AutoRotate, TurnsAQuarterTurnASecondAboutItsOwnZ) {
    platform::Engine engine;
    auto& object = engine.CreateGameObject("Spinner");
    object.transform().SetLocalEulerAngles({0, 90, 0});
    auto& rotate = object.AddComponent<game::AutoRotate>();
    rotate.rotateScale.offset = {0, 0, 90};
    rotate.moveScale.offset = {0, 0, 1};
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);
    // About its own z (pointing along world +x after the yaw), and moved 1 m along its own forward.
    const platform::Vector3 up = object.transform().up();
    EXPECT_NEAR(std::abs(up.z), 1, 1e-3);
    EXPECT_NEAR(object.transform().forward().x, 1, 1e-3);
    EXPECT_NEAR(object.transform().position().x, 1, 1e-3);
}

}  // namespace
