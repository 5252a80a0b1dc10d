/*
 * Takes the user's first consent choice and lets the services start only after it. Awake turns
 * reporting off, the switch stores each change, and accepting applies the result.
 */
#include "services/start_privacy_policy.h"

#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"

namespace game {

void StartPrivacyPolicy::ToggleConsent(bool value) {
    SetHasConsent(value);
    if (PolicyEnabledButton) PolicyEnabledButton->SetActive(value);
}

void StartPrivacyPolicy::AcceptStartPolicy() {
    platform::Prefs::SetInt(tarnix_keys::kStartPolicyShown, 1);
    // Taken from the mark, so a choice is written even if the switch was never touched.
    SetHasConsent(consentMarkShown());
    if (PolicyPanel) PolicyPanel->SetActive(false);
    // Applied before InitializeServices is raised, so its listeners start with the choice in
    // force.
    ToggleReporting(hasConsent());
    if (TarnixEventManager* board = TarnixEventManager::Instance()) board->InitializeServices.Raise();
}

void StartPrivacyPolicy::Describe(platform::Fields& f) {
    PrivacyPolicyBase::Describe(f);
    f.op("AcceptStartPolicy", &StartPrivacyPolicy::AcceptStartPolicy);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::StartPrivacyPolicy)
