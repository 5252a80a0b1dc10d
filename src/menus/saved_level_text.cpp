/*
 * Writes the prefix and the saved level plus one into a label each time the component is enabled,
 * so a changed save shows at the next enable.
 */
#include "menus/saved_level_text.h"

#include "core/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace game {

void SavedLevelText::OnEnable() {
    platform::Text* text = label.get();
    if (!text) return;
    // Levels count from 0 in the save and from 1 for the player.
    const long long shown = static_cast<long long>(platform::Prefs::GetInt(pref_keys::kLevel, 0)) + 1;
    // With nothing saved the level reads as 0, so the default prefix gives "MISSION 1".
    const std::string value = prefix + std::to_string(shown);
    text->text.assign(value.begin(), value.end());
}

void SavedLevelText::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("label", label);
    f("prefix", prefix);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::SavedLevelText)
