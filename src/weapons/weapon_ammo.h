#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"

namespace game {

// A gun's magazine and spare cartridges, and the magazine sounds the reload animation plays.
class WeaponAmmo : public platform::Behaviour {
  public:
    int clipSize = 0;
    int extraAmmo = 0;    // spare cartridges outside the magazine
    int currentAmmo = 0;  // filled to clipSize on the first frame
    platform::AssetRef<platform::AudioClip> maginSound;
    platform::AssetRef<platform::AudioClip> magOutSound;
    platform::AssetRef<platform::AudioClip> releaseSlideSound;

    // Refills the magazine from the spare cartridges; the total of both never changes.
    void Reload();
    // A reload has something to do: the magazine is not full and spare cartridges remain.
    bool CanReload() const { return currentAmmo < clipSize && extraAmmo > 0; }

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    // The desktop R key refills the magazine at once, without the reload animation.
    void Update() override;
};

}  // namespace game
