#pragma once

#include "platform/scene/ref.h"

#include <string_view>

namespace platform {
class Text;
}

namespace game {

// What every row of the settings pages shares: its button's caption shows the setting's value, and a
// press clicks. The pages' controllers (game, access, display) change and save their own settings; the
// rows look and sound the same on each.
struct SettingsRow {
    // An empty caption (a page without that row) is passed over.
    static void Show(const platform::Ref<platform::Text>& caption, std::string_view value);
    static void ShowOnOff(const platform::Ref<platform::Text>& caption, bool on);  // "ON" / "OFF"
    // The UI sound "Click", where the scene has a sound manager.
    static void Click();
};

}  // namespace game
