/*
 * Answers OpenPrivacyPolicy by reopening the dialog it already made or, when there is none, by
 * instantiating one of four templates under this object and styling it. Awake settles splash or
 * menu once, from the scene active at that moment, and SpawnPrivacyPolicy combines that with the
 * orientation in the settings. PrivacyPolicyUI decides between the two paths.
 */
#include "services/tarnix_privacy_object_spawner.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/usage_reporting.h"
#include "services/privacy_policy_base.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"
#include "services/tarnix_privacy_dialog_data.h"
#include "services/tarnix_sdk.h"
#include "services/ui_styling.h"

namespace game {

using platform::Log;

void TarnixPrivacyObjectSpawner::Awake() {
    // Outside the splash scene usage reporting is left as it stands, so a choice made earlier is
    // not reset.
    if (engine().Service<platform::SceneManager>().activeSceneName() != tarnix_keys::kSplashScene) return;
    Log::Info("TarnixSDK: disabling the engine's analytics tracking until the user has chosen");
    engine().Service<platform::UsageReporting>().Apply(platform::UsageReporting::AllOff());
    isSplashScene = true;
}

void TarnixPrivacyObjectSpawner::Start() {
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        board->OpenPrivacyPolicy.Add(this, &TarnixPrivacyObjectSpawner::ShowPrivacyUI);
    }
}

void TarnixPrivacyObjectSpawner::ShowPrivacyUI() {
    if (PrivacyPolicyUI) {
        // A dialog without a PrivacyPolicyBase stays as it is; the request ends here and no second
        // dialog is made.
        if (auto* policy = PrivacyPolicyUI->GetComponentInChildren<PrivacyPolicyBase>(true))
            policy->OpenPolicyPanel();
        return;
    }
    SpawnPrivacyPolicy();
}

void TarnixPrivacyObjectSpawner::SpawnPrivacyPolicy() {
    const auto settings = TarnixSDK::Settings();
    // Missing settings count as landscape: in the splash scene portrait is then false and
    // LandscapeStartUI is chosen.
    const bool portrait = settings && settings->isPortrait;
    const auto& chosen = isSplashScene ? (portrait ? PortraitStartUI : LandscapeStartUI)
                                       : (portrait ? PortraitMenuUI : LandscapeMenuUI);
    platform::GameObject* made = platform::Instantiate(chosen, &gameObject());
    // On failure PrivacyPolicyUI stays unset, so the next request tries to spawn again.
    if (!made) {
        Log::Error("TarnixPrivacyObjectSpawner on {}: no {} {} privacy dialog template", gameObject().Path(),
                   portrait ? "portrait" : "landscape", isSplashScene ? "start" : "menu");
        return;
    }
    // Stored before the parts are looked up, so a dialog that cannot be styled is still the one
    // reopened later, instead of another being spawned on each request.
    PrivacyPolicyUI = made;
    FillParent(*made);

    auto* data = made->GetComponentInChildren<TarnixPrivacyDialogData>(true);
    if (!data) {
        Log::Error("the privacy dialog template {} has no TarnixPrivacyDialogData", made->name());
        return;
    }
    const auto loaded = TarnixSDK::UISettings();
    // A default record stands in when the look cannot be loaded, so the styling below needs no
    // further checks.
    const TarnixSDKUISettings look = loaded ? *loaded : TarnixSDKUISettings{};
    StylePart(data->Background.get(), look.PrivacyDialogBGSprite, look.PrivacyDialogBGColor);
    StylePart(data->AcceptButton.get(), look.PrivacyAcceptButtonSprite, look.PrivacyAcceptButtonColor);
    StylePart(data->CloseButton.get(), look.PrivacyCloseButtonSprite, look.PrivacyCloseButtonColor);
    StyleLabel(data->AcceptButtonText.get(), look.PrivacyAcceptButtonTextColor, look.PrivacyFont);
    StyleLabel(data->LinkButtonText.get(), look.PrivacyLinkButtonTextColor, look.PrivacyFont);
    // The title and the body share PrivacyTextColor, so changing it recolours both.
    StyleLabel(data->TitleText.get(), look.PrivacyTextColor, look.PrivacyFont);
    StyleLabel(data->BodyText.get(), look.PrivacyTextColor, look.PrivacyFont);
}

void TarnixPrivacyObjectSpawner::Describe(platform::Fields& f) {
    f("PortraitStartUI", PortraitStartUI);
    f("LandscapeStartUI", LandscapeStartUI);
    f("PortraitMenuUI", PortraitMenuUI);
    f("LandscapeMenuUI", LandscapeMenuUI);
    f("PrivacyPolicyUI", PrivacyPolicyUI);
    f("isSplashScene", isSplashScene);
    f.op("ShowPrivacyUI", &TarnixPrivacyObjectSpawner::ShowPrivacyUI);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixPrivacyObjectSpawner)
