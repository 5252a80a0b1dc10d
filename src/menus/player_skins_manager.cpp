#include "menus/player_skins_manager.h"

#include "characters/object_culler.h"
#include "menus/data_controller.h"
#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/minimap.h"

#include <string>

namespace game {

void PlayerSkinsManager::Awake() {
    currentSkinIndex = DataController::GetCurrentPlayer();
    if (currentSkinIndex < 0 || static_cast<size_t>(currentSkinIndex) >= skins.size()) {
        // A save from a build with more characters, or a damaged value: play as the first character (always
        // owned) and leave the saved choice for the menu to mend.
        platform::Log::Error(
            "{}: the saved character {} is not among the {} player models; showing character 0",
            gameObject().Path(), currentSkinIndex, skins.size());
        currentSkinIndex = 0;
    }
    // Chosen at once, not only on the first frame: the player's own parts look up "the active model" (its
    // animation controller) when they are created, which is before this behaviour's first frame.
    ShowOnly(currentSkinIndex);
}

void PlayerSkinsManager::ShowOnly(int index) {
    for (size_t i = 0; i < skins.size(); ++i) {
        if (platform::GameObject* skin = skins[i].get(); skin && static_cast<int>(i) != index)
            skin->SetActive(false);
    }
    if (index >= 0 && static_cast<size_t>(index) < skins.size()) {
        if (platform::GameObject* skin = skins[index].get()) skin->SetActive(true);
    }
}

void PlayerSkinsManager::SetSkin(int index) {
    if (index < 0 || static_cast<size_t>(index) >= skins.size() || !skins[index]) {
        platform::Log::Error("{}: PlayerSkinsManager has no model {}", gameObject().Path(), index);
        return;
    }
    ShowOnly(index);
    if (ObjectCuller* culler = ObjectCuller::instance.TryGet()) culler->followTarget = skins[index];
    // Inactive ones too: the mini-map may sit in a control group that is hidden just now.
    if (auto* minimap = engine().FindObjectOfType<platform::Minimap>(true))
        minimap->SetTarget(skins[index].get());
}

bool PlayerSkinsManager::Validate(std::vector<std::string>& errors) const {
    const size_t before = errors.size();
    if (skins.empty()) errors.push_back("skins is empty: the player needs at least one character model");
    return errors.size() == before;
}

void PlayerSkinsManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("skins", skins);
    f("currentSkinIndex", currentSkinIndex);
    f.op("SetSkin", &PlayerSkinsManager::SetSkin);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PlayerSkinsManager)
