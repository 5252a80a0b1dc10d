#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class GameObject;
}

namespace game {

// What the first-start and the menu privacy dialogs share: the panel, the consent switch's on-mark, the
// stored consent, the link to the full policy and the switches of usage reporting and ad personalisation.
class PrivacyPolicyBase : public platform::Behaviour {
  public:
    static constexpr const char* HAS_CONSENT = "HAS_CONSENT";

    platform::Ref<platform::GameObject> PolicyPanel;
    // Active means consent.
    platform::Ref<platform::GameObject> PolicyEnabledButton;

    // The stored choice; consent while nothing is stored.
    static bool hasConsent();
    static void SetHasConsent(bool value);

    void OpenPolicyPanel();
    // Opens the settings' privacy-policy address in the browser (the dialog's link).
    void OpenPrivacyPolicy();
    // Usage reporting on or off as a whole, and the ad SDK told whether the user consents.
    void ToggleReporting(bool value);
    virtual void ToggleConsent(bool value) = 0;

    bool consentMarkShown() const;
    void Describe(platform::Fields& f) override;

  protected:
    void Start() override { OpenPolicyPanel(); }
};

}  // namespace game
