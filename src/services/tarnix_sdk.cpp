/*
 * Keeps one TarnixSDK object across scenes and decides how the services begin. Awake claims the
 * instance slot or destroys the newcomer, then Start runs a delayed check that raises either
 * InitializeServices or OpenPrivacyPolicy. The two static loaders log an error and return null on
 * failure, leaving the fallback to the caller.
 */
#include "services/tarnix_sdk.h"

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"

namespace game {

using platform::Log;

std::shared_ptr<TarnixSDK_Settings> TarnixSDK::Settings() {
    auto settings = platform::Resources::Load<TarnixSDK_Settings>(tarnix_keys::kSettingsPath);
    if (!settings) {
        Log::Error("TarnixSDK: the settings record \"{}\" is missing or damaged; ads and analytics stay off",
                   tarnix_keys::kSettingsPath);
    }
    return settings;
}

std::shared_ptr<TarnixSDKUISettings> TarnixSDK::UISettings() {
    auto look = platform::Resources::Load<TarnixSDKUISettings>(tarnix_keys::kUISettingsPath);
    if (!look) {
        Log::Error("TarnixSDK: the look record \"{}\" is missing or damaged; the plain colours are used",
                   tarnix_keys::kUISettingsPath);
    }
    return look;
}

void TarnixSDK::Awake() {
    if (TarnixSDK* holder = _instance.TryGet(); holder && holder != this) {
        // Keeps Start from launching the services a second time if it still runs on the object
        // being destroyed.
        duplicate_ = true;
        engine().Destroy(gameObject());
        return;
    }
    _instance.Overwrite(this);
    engine().DontDestroyOnLoad(gameObject());
}

void TarnixSDK::Start() {
    if (duplicate_) return;
    StartSequence(DelayedConsentCheck(0.1f));
}

platform::Sequence TarnixSDK::DelayedConsentCheck(float delay) {
    // The wait gives other components time to subscribe in their Start; an event raised earlier
    // would miss them.
    co_await platform::WaitSeconds(delay);
    TarnixEventManager* board = TarnixEventManager::Instance();
    if (!board) co_return;
    if (engine().Service<platform::SceneManager>().activeSceneName() == tarnix_keys::kSplashScene) {
        board->ShowSplashScreenAtStart.Raise();
    }
    // Without its settings the layer cannot start anything; the splash goes on to the game by itself.
    if (!Settings()) co_return;
    // This key says the policy was shown, not accepted: with 1 here and no stored consent the
    // services still start, and analytics stays off.
    if (platform::Prefs::GetInt(tarnix_keys::kStartPolicyShown, 0) != 0) {
        board->InitializeServices.Raise();
    } else {
        board->OpenPrivacyPolicy.Raise();
    }
}

void TarnixSDK::Describe(platform::Fields& f) {
    f("tarnixsdk_version", tarnixsdk_version);
    f("AnalyticsSdkInstance", AnalyticsSdkInstance);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixSDK)
