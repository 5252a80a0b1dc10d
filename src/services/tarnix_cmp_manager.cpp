/*
 * Offers the ad SDK's consent flow straight from Awake when the SDK is already initialised, and
 * otherwise on the board's AdSdkLoaded event; waiting_ carries that choice from Awake to Start.
 */
#include "services/tarnix_cmp_manager.h"

#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/services/ad_sdk.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"

namespace game {

void TarnixCMPManager::Awake() {
    if (engine().Service<platform::AdSdk>().isInitialized()) {
        LoadAndShowCmpFlow();
    } else {
        waiting_ = true;
    }
}

void TarnixCMPManager::Start() {
    if (!waiting_) return;
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        board->AdSdkLoaded.Add(this, &TarnixCMPManager::OnAdSdkLoaded);
    }
}

void TarnixCMPManager::OnAdSdkLoaded() {
    if (!waiting_) return;
    // Cleared before the flow runs, so a repeated AdSdkLoaded does not offer it again.
    waiting_ = false;
    LoadAndShowCmpFlow();
}

void TarnixCMPManager::LoadAndShowCmpFlow() {
    if (platform::Prefs::GetInt(tarnix_keys::kCmpShown, 0) == 1) return;
    platform::AdSdk& ads = engine().Service<platform::AdSdk>();
    if (ads.consentFlowUserGeography() != platform::ConsentFlowUserGeography::Gdpr) return;
    // An error stores nothing, so the flow is offered again the next time a manager is made.
    ads.ShowCmpForExistingUser([](bool failed) {
        // The callback captures nothing of this manager, so it stays valid if the manager is
        // destroyed while the flow is open.
        if (!failed) platform::Prefs::SetInt(tarnix_keys::kCmpShown, 1);
    });
}

void TarnixCMPManager::Describe(platform::Fields& f) {
    f.op("LoadAndShowCmpFlow", &TarnixCMPManager::LoadAndShowCmpFlow);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixCMPManager)
