/*
 * Follows the player's consent from the dialogs to the preferences and on to the ad, analytics and
 * usage reporting services. The first-start dialog stores its switch at once, while the menu
 * dialog holds the choice until it is saved and raises ConsentStatusChanged if the result differs
 * from the stored value. Further tests check which dialog template a scene and orientation get,
 * and when the ad SDK's own consent flow appears. HAS_CONSENT holds the choice and
 * START_POLICY_SHOWN records that the first dialog was accepted; the second one decides whether
 * that dialog opens again.
 */
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/system_browser.h"
#include "platform/services/usage_reporting.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/menu_privacy_policy.h"
#include "services/start_privacy_policy.h"
#include "services/tarnix_cmp_manager.h"
#include "services/tarnix_privacy_dialog_data.h"
#include "services/tarnix_privacy_object_spawner.h"
#include "services/tarnix_sdk.h"
#include "services_trace.h"
#include "support/services_world.h"

#include <gtest/gtest.h>

using game::MenuPrivacyPolicy;
using game::StartPrivacyPolicy;
using game::TarnixPrivacyObjectSpawner;
using testing_support::ServicesContent;
using testing_support::ServicesEvents;
using testing_support::ServicesWorld;

namespace {

// Fits the landscape template, so tests that tap through it need settings with isPortrait false.
// The trailing slash lets a child's name be appended directly.
const std::string kDialog = "Canvas/Privacy/Privacy Start Landscape/Panel/Dialog/";

// The first-start dialog up over the splash.
StartPrivacyPolicy* OpenFirstStart(ServicesWorld& w) {
    // Expects a world whose START_POLICY_SHOWN is unset; otherwise no dialog is made and the
    // result is null, which callers assert on. The 0.2 s outlast the bootstrap wait of 0.1 s.
    if (!w.LoadSplash()) return nullptr;
    w.Seconds(0.2);
    return w.startPolicy();
}

TEST(FirstStartDialog, AcceptingWithoutTouchingTheSwitchConsentsAndStartsTheServices) {
    ServicesWorld w;
    StartPrivacyPolicy* policy = OpenFirstStart(w);
    ASSERT_NE(policy, nullptr);
    ASSERT_TRUE(w.Tap(kDialog + "Accept"));
    // No value was stored before the tap, so accepting has to write the default, consent given,
    // explicitly.
    EXPECT_EQ(w.prefs().GetInt("HAS_CONSENT"), 1);
    EXPECT_EQ(w.prefs().GetInt("START_POLICY_SHOWN"), 1);
    EXPECT_TRUE(w.engine().Service<platform::UsageReporting>().switches() ==
                platform::UsageReporting::AllOn());
    EXPECT_TRUE(w.engine().Service<platform::AdSdk>().hasUserConsent());
    EXPECT_TRUE(w.engine().Service<platform::AnalyticsSdk>().initialized());
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "Main Menu"; }, 2));
}

TEST(FirstStartDialog, TheSwitchIsStoredAtOnceAndAQuitBeforeAcceptingShowsTheDialogAgain) {
    // Carries the value out of the block, where the first world ends as if the game had been quit.
    // The -1 keeps a key that was never written apart from a stored 0.
    int stored = -1;
    {
        ServicesWorld w;
        StartPrivacyPolicy* policy = OpenFirstStart(w);
        ASSERT_NE(policy, nullptr);
        ASSERT_TRUE(w.Tap(kDialog + "Consent/Switch/On"));  // the on-mark: switches consent off
        EXPECT_FALSE(policy->consentMarkShown());
        stored = w.prefs().GetInt("HAS_CONSENT").value_or(-1);
        EXPECT_FALSE(w.prefs().HasKey("START_POLICY_SHOWN"));
    }
    EXPECT_EQ(stored, 0);

    // The next start: the same store, a fresh game.
    ServicesWorld next;
    // Only the consent value is carried over. START_POLICY_SHOWN was not written before the quit,
    // and leaving it out is what makes the dialog open again.
    next.prefs().SetInt("HAS_CONSENT", stored);
    StartPrivacyPolicy* again = OpenFirstStart(next);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->PolicyPanel->activeSelf());
    EXPECT_FALSE(again->consentMarkShown());
    // Declining and accepting: the services start without consent, and the splash still goes on.
    ASSERT_TRUE(next.Tap(kDialog + "Consent/Switch"));     // back on...
    ASSERT_TRUE(next.Tap(kDialog + "Consent/Switch/On"));  // ...and off
    ASSERT_TRUE(next.Tap(kDialog + "Accept"));
    EXPECT_EQ(next.prefs().GetInt("HAS_CONSENT"), 0);
    EXPECT_FALSE(next.engine().Service<platform::AnalyticsSdk>().initialized());
    ASSERT_TRUE(next.RunUntil([&] { return next.ActiveScene() == "Main Menu"; }, 2));
    // Read after the menu has loaded, when the ad SDK has come up, so false is the refusal that
    // reached it and not just the state before initialisation.
    EXPECT_FALSE(next.engine().Service<platform::AdSdk>().hasUserConsent());
    EXPECT_TRUE(next.engine().Service<platform::AnalyticsSdk>().lines().empty());
}

TEST(FirstStartDialog, TheLinkOpensThePrivacyAddressInTheBrowser) {
    ServicesWorld w;
    ASSERT_NE(OpenFirstStart(w), nullptr);
    ASSERT_TRUE(w.Tap(kDialog + "Link"));
    EXPECT_EQ(w.engine().Service<platform::SystemBrowser>().opened(),
              std::vector<std::string>{game::TarnixSDK::Settings()->PrivacyPolicyURL});
}

// The shipped spawner under a canvas of a scene that is not the splash, as the menu places it.
TarnixPrivacyObjectSpawner& MenuSpawner(ServicesWorld& w) {
    // The object's name is the first part of the tap path in the menu dialog test, so the two must
    // stay the same.
    auto& canvas = w.engine().CreateGameObject("Menu Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>();
    // Made as a child of the canvas, so that the dialog it later spawns lies under that canvas and
    // can be tapped.
    platform::GameObject* made =
        platform::Instantiate(platform::LoadTemplate("TarnixPrivacySpawner"), &canvas);
    return *made->GetComponent<TarnixPrivacyObjectSpawner>();
}

// One row of the menu dialog table. Each case starts with consent stored as 1, so the expected
// values are relative to that.
struct MenuCase {
    const char* name;
    // An empty list means the player leaves the switch alone.
    std::vector<bool> switches;  // what the switch is set to, in order
    bool save;
    int storedAfter;  // "HAS_CONSENT" afterwards
    int changes;      // ConsentStatusChanged raised
};

class MenuDialog : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuDialog, StoresAndAppliesTheChoiceOnlyOnSaveAndOnlyWhenItChanged) {
    testing_support::TraceOn trace;
    ServicesWorld w;
    // An accepted policy with consent brings the services up without the start dialog, leaving the
    // menu's dialog as the one under test.
    w.prefs().SetInt("START_POLICY_SHOWN", 1);
    w.prefs().SetInt("HAS_CONSENT", 1);
    ASSERT_TRUE(w.LoadSplash());
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "Main Menu"; }, 2));
    TarnixPrivacyObjectSpawner& spawner = MenuSpawner(w);
    w.Frames(1);
    spawner.ShowPrivacyUI();
    w.Frames(1);
    ASSERT_TRUE(spawner.PrivacyPolicyUI);
    EXPECT_FALSE(spawner.isSplashScene);
    auto* policy = spawner.PrivacyPolicyUI->GetComponent<MenuPrivacyPolicy>();
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(policy->PolicyPanel->activeSelf());
    // Empties the trace of the start-up events, so the count below covers the dialog alone.
    ServicesEvents();
    for (const bool on : GetParam().switches) policy->ToggleConsent(on);
    EXPECT_EQ(w.prefs().GetInt("HAS_CONSENT"), 1);  // nothing stored while the dialog is open
    // Accept saves the choice and Close discards it; both hide the panel.
    ASSERT_TRUE(w.Tap(std::string("Menu Canvas/Privacy/Privacy Menu Landscape/Panel/Dialog/") +
                      (GetParam().save ? "Accept" : "Close")));
    EXPECT_EQ(w.prefs().GetInt("HAS_CONSENT"), GetParam().storedAfter);
    const auto events = ServicesEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ConsentStatusChanged"), GetParam().changes);
    EXPECT_FALSE(policy->PolicyPanel->activeSelf());
    // Reopened, not made again.
    platform::GameObject* made = spawner.PrivacyPolicyUI.get();
    // A second request must show the existing object again; making another would leave two dialogs
    // under the canvas.
    spawner.ShowPrivacyUI();
    EXPECT_EQ(spawner.PrivacyPolicyUI.get(), made);
    EXPECT_TRUE(policy->PolicyPanel->activeSelf());
    // On reopening, the mark comes from the stored value and not from the last position of the
    // switch. In OffWithoutSave the switch was left off, yet the mark is back because 1 is still
    // stored.
    EXPECT_EQ(policy->consentMarkShown(), GetParam().storedAfter == 1);
}

// OffOnAndSave is the telling row: the switch moved twice but ended at the stored 1, so saving
// raises no change event. OffAndSave goes from 1 to 0 and raises one.
INSTANTIATE_TEST_SUITE_P(Table, MenuDialog,
                         ::testing::Values(MenuCase{"OffAndSave", {false}, true, 0, 1},
                                           MenuCase{"OffOnAndSave", {false, true}, true, 1, 0},
                                           MenuCase{"OffWithoutSave", {false}, false, 1, 0},
                                           MenuCase{"NothingAndSave", {}, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrivacyDialogs, EachSceneAndOrientationGetsItsTemplateStyledFromTheLookRecord) {
    for (const bool portrait : {false, true}) {
        ServicesContent content(ServicesContent::O()
                                    .Settings([&](nlohmann::json& s) { s["isPortrait"] = portrait; })
                                    .Look([](nlohmann::json& l) {
                                        // These components are powers of two, which a float holds
                                        // exactly, so the colour can be compared for equality
                                        // after its way through JSON.
                                        l["PrivacyCloseButtonColor"] = {0.5, 0.25, 0.125, 1};
                                    }));
        ServicesWorld w(content.dir());
        StartPrivacyPolicy* start = OpenFirstStart(w);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->gameObject().name(),
                  portrait ? "Privacy Start Portrait" : "Privacy Start Landscape");
        auto* startData = start->gameObject().GetComponent<game::TarnixPrivacyDialogData>();
        // The start dialog has no close button, and is styled all the same.
        EXPECT_FALSE(startData->CloseButton);
        const auto look = game::TarnixSDK::UISettings();
        EXPECT_EQ(startData->Background->color, look->PrivacyDialogBGColor);
        EXPECT_EQ(startData->BodyText->color, look->PrivacyTextColor);

        // Only the active scene's name and index change here. That is enough for the spawner to
        // pick the menu template instead of the start one.
        w.engine().ResetActiveScene("Main Menu", 1);
        TarnixPrivacyObjectSpawner& menu = MenuSpawner(w);
        w.Frames(1);
        menu.ShowPrivacyUI();
        ASSERT_TRUE(menu.PrivacyPolicyUI);
        EXPECT_EQ(menu.PrivacyPolicyUI->name(),
                  portrait ? "Privacy Menu Portrait" : "Privacy Menu Landscape");
        auto* menuData = menu.PrivacyPolicyUI->GetComponent<game::TarnixPrivacyDialogData>();
        // An assertion rather than an expectation, because the next line dereferences the button.
        ASSERT_TRUE(menuData->CloseButton);
        EXPECT_EQ(menuData->CloseButton->color, (platform::Color{0.5f, 0.25f, 0.125f, 1}));
    }
}

// The consent-management flow: only in the GDPR region, once it has completed without an error.
struct CmpCase {
    // One row of the consent flow table. The value shows says whether the form must appear, and
    // storedAfter whether Tarnix_CMP_shown must be set at the end, including when it was set
    // beforehand.
    const char* name;
    const char* geography;
    bool fails;
    bool shownBefore;
    bool shows;
    bool storedAfter;
};

class ConsentFlow : public ::testing::TestWithParam<CmpCase> {};

TEST_P(ConsentFlow, ShowsOnceToUsersInTheGdprRegion) {
    const CmpCase c = GetParam();
    ServicesContent content(ServicesContent::O().Network([&](nlohmann::json& n) {
        n["geography"] = c.geography;
        n["cmpFails"] = c.fails;
    }));
    ServicesWorld w(content.dir());
    // Lets the services start without the first-start dialog, which would otherwise hold back the
    // ad SDK that this flow waits for.
    w.prefs().SetInt("START_POLICY_SHOWN", 1);
    if (c.shownBefore) w.prefs().SetInt("Tarnix_CMP_shown", 1);
    ASSERT_TRUE(w.LoadSplash());
    auto* cmp = w.engine().FindObjectOfType<game::TarnixCMPManager>();
    ASSERT_NE(cmp, nullptr);
    // Checked right after loading, while the ad SDK is still initialising: the flow must not begin
    // before that is done.
    EXPECT_TRUE(cmp->waitingForAdSdk());
    auto& ads = w.engine().Service<platform::AdSdk>();
    ASSERT_TRUE(w.RunUntil([&] { return ads.isInitialized(); }, 2));
    // Gives the flow one frame to react to the finished initialisation before its form is looked
    // for.
    w.Frames(1);
    EXPECT_EQ(ads.cmpShowing(), c.shows);
    if (c.shows) {
        // Closes the form with its button. In rows where it does not appear there is nothing to
        // tap, and the checks below apply just the same.
        ASSERT_TRUE(w.Tap("Ad Overlay/Card/Panel/Action"));
    }
    w.Frames(1);
    EXPECT_FALSE(ads.cmpShowing());
    // A missing key counts as 0, so the test accepts both a flag never written and one stored as
    // 0.
    EXPECT_EQ(w.prefs().GetInt("Tarnix_CMP_shown").value_or(0), c.storedAfter ? 1 : 0);
}

// GdprWithError shows the form but leaves the flag unset, so a failed flow does not count as
// shown. GdprShownBefore is the opposite: the flag is set from the outset and the form stays away.
// An unknown region is treated like one outside the GDPR.
INSTANTIATE_TEST_SUITE_P(Table, ConsentFlow,
                         ::testing::Values(CmpCase{"Gdpr", "Gdpr", false, false, true, true},
                                           CmpCase{"GdprWithError", "Gdpr", true, false, true, false},
                                           CmpCase{"GdprShownBefore", "Gdpr", false, true, false, true},
                                           CmpCase{"Other", "Other", false, false, false, false},
                                           CmpCase{"Unknown", "Unknown", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
