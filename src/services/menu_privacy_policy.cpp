/*
 * Treats the on-mark as an unsaved edit of the stored consent and settles the two when the dialog
 * closes.
 */
#include "services/menu_privacy_policy.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "services/tarnix_event_manager.h"

namespace game {

void MenuPrivacyPolicy::ToggleConsent(bool value) {
    if (PolicyEnabledButton) PolicyEnabledButton->SetActive(value);
}

void MenuPrivacyPolicy::CloseMenuPolicy(bool saveSettings) {
    if (saveSettings && hasConsent() != consentMarkShown()) {
        // Stored first, because the next line reads the choice back through hasConsent.
        SetHasConsent(consentMarkShown());
        ToggleReporting(hasConsent());
        if (TarnixEventManager* board = TarnixEventManager::Instance()) board->ConsentStatusChanged.Raise();
    }
    // Closing without saving leaves the mark as it was; OpenPolicyPanel sets it from the stored
    // choice on the next opening.
    if (PolicyPanel) PolicyPanel->SetActive(false);
}

void MenuPrivacyPolicy::Describe(platform::Fields& f) {
    PrivacyPolicyBase::Describe(f);
    f.op("CloseMenuPolicy", &MenuPrivacyPolicy::CloseMenuPolicy);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::MenuPrivacyPolicy)
