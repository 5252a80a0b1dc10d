#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "services/tarnix_sdk_settings.h"
#include "services/tarnix_sdk_ui_settings.h"

#include <memory>
#include <string>

namespace platform {
class GameObject;
}

namespace game {

// The root of the services layer: one scene-surviving object that gives every services part its two
// settings records and, 0.1 s after start, decides between the first-start privacy dialog and bringing the
// services up. A second TarnixSDK (a later scene's copy) removes its own object at once.
class TarnixSDK : public platform::Behaviour {
  public:
    static inline InstanceSlot<TarnixSDK> _instance{"TarnixSDK"};
    static TarnixSDK* Instance() { return _instance.Get(); }

    std::string tarnixsdk_version = "1.3.0";
    // The live analytics SDK object, made and destroyed by the analytics manager.
    platform::Ref<platform::GameObject> AnalyticsSdkInstance;

    // Both are read from content at every call, so an edited record is seen at the next access. nullptr
    // (with the problem in the log, naming the resource path) when the record is missing or damaged: the
    // services then stay off.
    static std::shared_ptr<TarnixSDK_Settings> Settings();
    static std::shared_ptr<TarnixSDKUISettings> UISettings();

    // Waits `delay` game seconds, brings the splash up in the splash scene, then raises InitializeServices
    // when the first-start policy was accepted before, else OpenPrivacyPolicy.
    platform::Sequence DelayedConsentCheck(float delay);

    bool isDuplicate() const { return duplicate_; }
    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool duplicate_ = false;
};

}  // namespace game
