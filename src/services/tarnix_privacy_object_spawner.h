#pragma once

#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

namespace game {

// Makes the privacy dialog when the services ask for it: the first-start dialog in the splash scene, the
// menu dialog elsewhere, portrait or landscape as the settings say, styled from the look record. The dialog
// is made once and reopened afterwards.
class TarnixPrivacyObjectSpawner : public platform::Behaviour {
  public:
    platform::AssetRef<platform::Template> PortraitStartUI;
    platform::AssetRef<platform::Template> LandscapeStartUI;
    platform::AssetRef<platform::Template> PortraitMenuUI;
    platform::AssetRef<platform::Template> LandscapeMenuUI;
    platform::Ref<platform::GameObject> PrivacyPolicyUI;
    bool isSplashScene = false;

    void ShowPrivacyUI();
    void SpawnPrivacyPolicy();

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
