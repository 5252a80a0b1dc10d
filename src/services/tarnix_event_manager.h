#pragma once

#include "core/instance_slot.h"
#include "platform/events/event.h"
#include "platform/scene/behaviour.h"

namespace game {

// The services' own event board, apart from the game's bus: the start-up, the splash, the ads, analytics and
// the privacy dialogs talk through it. It lives on the scene-surviving TarnixSDK object.
class TarnixEventManager : public platform::Behaviour {
  public:
    // Taken by the first board made, and by a later one only once that one is gone.
    static inline InstanceSlot<TarnixEventManager> _instance{"TarnixEventManager"};
    static TarnixEventManager* Instance() { return _instance.Get(); }

    platform::Event InitializeServices{"InitializeServices", kChannel};
    platform::Event AdSdkLoaded{"AdSdkLoaded", kChannel};
    platform::Event AnalyticsLoaded{"AnalyticsLoaded", kChannel};
    platform::Event AllSDKsLoaded{"AllSDKsLoaded", kChannel};
    platform::Event ConsentStatusChanged{"ConsentStatusChanged", kChannel};
    platform::Event OpenPrivacyPolicy{"OpenPrivacyPolicy", kChannel};
    platform::FloatEvent ShowSplashScreenForInterval{"ShowSplashScreenForInterval", kChannel};  // seconds
    platform::Event ShowSplashScreenAtStart{"ShowSplashScreenAtStart", kChannel};

    // The scenario runner's {"trace": "services"}.
    static constexpr const char* kChannel = "services";

  protected:
    void Awake() override { _instance.WriteIfEmpty(this); }
};

}  // namespace game
