#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Shows the ad SDK's own consent-management flow once, to users the SDK places in the GDPR region. The SDK
// knows where the user is only after it has initialised, so a manager made before that (on the services
// root in the splash scene) runs the flow when the ad SDK reports ready.
class TarnixCMPManager : public platform::Behaviour {
  public:
    void LoadAndShowCmpFlow();

    bool waitingForAdSdk() const { return waiting_; }
    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnAdSdkLoaded();
    bool waiting_ = false;
};

}  // namespace game
