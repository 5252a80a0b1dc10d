/*
 * Fills captions and sounds the click for settings pages. ShowOnOff goes through Show, so the test
 * for an unset caption stands in one place.
 */
#include "menus/settings_row.h"

#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "platform/ui/text.h"

namespace game {

void SettingsRow::Show(const platform::Ref<platform::Text>& caption, std::string_view value) {
    if (platform::Text* t = caption.get()) t->text.assign(value.begin(), value.end());
}

void SettingsRow::ShowOnOff(const platform::Ref<platform::Text>& caption, bool on) {
    Show(caption, on ? "ON" : "OFF");
}

void SettingsRow::Click() {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayUISound(sound_names::kClick);
}

}  // namespace game
