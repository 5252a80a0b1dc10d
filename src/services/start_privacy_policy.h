#pragma once

#include "services/privacy_policy_base.h"

namespace game {

// The first-start privacy dialog over the splash: the switch stores the choice at once; accepting records
// the dialog as shown, applies the choice and starts the services.
class StartPrivacyPolicy : public PrivacyPolicyBase {
  public:
    void ToggleConsent(bool value) override;
    void AcceptStartPolicy();

    void Describe(platform::Fields& f) override;

  protected:
    // Nothing is reported before the user has chosen.
    void Awake() override { ToggleReporting(false); }
};

}  // namespace game
