#include "ui/weapon_panel_highlight.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/pad_focus_group.h"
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
    platform::GameObject* inHandCard = nullptr;
    for (size_t i = 0; i < highlights.size(); ++i) {
        platform::GameObject* o = highlights[i].get();
        if (!o) continue;
        o->SetActive(static_cast<int>(i) == inHand);
        if (static_cast<int>(i) == inHand) inHandCard = o->parent();
    }
    // A pad starts on what the player holds: A keeps it, a push either way is one weapon over.
    if (auto* group = gameObject().GetComponent<platform::PadFocusGroup>())
        group->first = platform::Ref<platform::GameObject>(inHandCard);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponPanelHighlight)
