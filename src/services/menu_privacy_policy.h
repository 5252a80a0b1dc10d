#pragma once

#include "services/privacy_policy_base.h"

namespace game {

// The privacy dialog of the menu: the switch only moves the mark; the choice is stored and applied when the
// dialog closes with save, and only when it differs from the stored one.
class MenuPrivacyPolicy : public PrivacyPolicyBase {
  public:
    void ToggleConsent(bool value) override;
    void CloseMenuPolicy(bool saveSettings);

    void Describe(platform::Fields& f) override;
};

}  // namespace game
