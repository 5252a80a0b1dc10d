#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

// The play scene's side of the character choice: of the player's character models (one per character, in
// character order) exactly the chosen one is active, and the object culler follows it.
class PlayerSkinsManager : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> skins;
    int currentSkinIndex = 0;

    void SetSkin(int index);

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Awake() override;
    void Start() override { SetSkin(currentSkinIndex); }

  private:
    void ShowOnly(int index);
};

}  // namespace game
