/*
 * Keeps the consent choice in the preferences and connects it to the dialog and to the services
 * that depend on it. Opening the panel copies the stored choice to the mark; the derived dialogs
 * read the mark back, store it and call ToggleReporting to apply it.
 */
#include "services/privacy_policy_base.h"

#include "platform/prefs/prefs.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/system_browser.h"
#include "platform/services/usage_reporting.h"
#include "services/tarnix_sdk.h"

namespace game {

bool PrivacyPolicyBase::hasConsent() {
    // Only a stored 1 counts as consent; any other stored number reads as refusal.
    return platform::Prefs::GetInt(HAS_CONSENT, 1) == 1;
}

void PrivacyPolicyBase::SetHasConsent(bool value) {
    platform::Prefs::SetInt(HAS_CONSENT, value ? 1 : 0);
}

bool PrivacyPolicyBase::consentMarkShown() const {
    // A dialog without a mark object reads as no consent.
    return PolicyEnabledButton && PolicyEnabledButton->activeSelf();
}

void PrivacyPolicyBase::OpenPolicyPanel() {
    if (PolicyEnabledButton) PolicyEnabledButton->SetActive(hasConsent());
    if (PolicyPanel) PolicyPanel->SetActive(true);
}

void PrivacyPolicyBase::OpenPrivacyPolicy() {
    const auto settings = TarnixSDK::Settings();
    if (!settings) return;
    engine().Service<platform::SystemBrowser>().Open(settings->PrivacyPolicyURL);
}

void PrivacyPolicyBase::ToggleReporting(bool value) {
    // The fourth switch runs opposite to the others: consent gives on, on, on, off, on.
    engine().Service<platform::UsageReporting>().Apply({value, value, value, !value, value});
    engine().Service<platform::AdSdk>().SetHasUserConsent(value);
}

void PrivacyPolicyBase::Describe(platform::Fields& f) {
    f("PolicyPanel", PolicyPanel);
    f("PolicyEnabledButton", PolicyEnabledButton);
    f.op("OpenPolicyPanel", &PrivacyPolicyBase::OpenPolicyPanel);
    f.op("OpenPrivacyPolicy", &PrivacyPolicyBase::OpenPrivacyPolicy);
    f.op("ToggleConsent", &PrivacyPolicyBase::ToggleConsent);
}

}  // namespace game
