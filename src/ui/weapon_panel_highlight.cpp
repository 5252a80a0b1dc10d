#include "ui/weapon_panel_highlight.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/weapon_class_manager.h"

namespace game {

void WeaponPanelHighlight::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("highlights", highlights);
}

void WeaponPanelHighlight::OnEnable() {
    // A scene without a loadout lights no card.
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    const int inHand = loadout ? loadout->currentWeaponIndex : -1;
    for (size_t i = 0; i < highlights.size(); ++i) {
        if (platform::GameObject* o = highlights[i].get()) o->SetActive(static_cast<int>(i) == inHand);
    }
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponPanelHighlight)
