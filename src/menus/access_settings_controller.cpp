#include "menus/access_settings_controller.h"

#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "core/touch_layout.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

#include <string_view>

namespace game {
namespace {

void SetLabel(const platform::Ref<platform::Text>& label, std::string_view text) {
    if (platform::Text* t = label.get()) t->text.assign(text.begin(), text.end());
}

void PlayClick() {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayUISound(sound_names::kClick);
}

bool AnyControlMoved() {
    for (std::string_view control : TouchLayout::kControls) {
        if (TouchLayout::LoadPlacement(control) != ControlPlacement{}) return true;
    }
    return false;
}

}  // namespace

void AccessSettingsController::Start() {
    settings = AccessibilitySettings::Load();
    leftHanded = TouchLayout::LoadLeftHanded();
    Show();
}

void AccessSettingsController::Show() {
    SetLabel(leftHandedTxt, leftHanded ? "ON" : "OFF");
    SetLabel(layoutTxt, AnyControlMoved() ? "RESET" : "DEFAULT");
    SetLabel(slowMotionTxt, settings.slowMotion ? "ON" : "OFF");
    SetLabel(colourBlindTxt, settings.colourBlindHud ? "ON" : "OFF");
    SetLabel(textSizeTxt, AccessibilitySettings::TextSizeName(settings.textSize));
}

void AccessSettingsController::ChangeLeftHanded() {
    PlayClick();
    leftHanded = !leftHanded;
    TouchLayout::SaveLeftHanded(leftHanded);
    Show();
}

void AccessSettingsController::ResetTouchLayout() {
    PlayClick();
    TouchLayout::ForgetPlacements();
    Show();
}

void AccessSettingsController::ChangeSlowMotion() {
    PlayClick();
    settings.slowMotion = !settings.slowMotion;
    settings.Save();
    Show();
}

void AccessSettingsController::ChangeColourBlind() {
    PlayClick();
    settings.colourBlindHud = !settings.colourBlindHud;
    settings.Save();
    Show();
}

void AccessSettingsController::ChangeTextSize() {
    PlayClick();
    settings.textSize = AccessibilitySettings::NextTextSize(settings.textSize);
    settings.Save();
    Show();
}

void AccessSettingsController::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("leftHandedTxt", leftHandedTxt);
    f("layoutTxt", layoutTxt);
    f("slowMotionTxt", slowMotionTxt);
    f("colourBlindTxt", colourBlindTxt);
    f("textSizeTxt", textSizeTxt);
    f("leftHanded", leftHanded);
    f("slowMotion", settings.slowMotion);
    f("colourBlindHud", settings.colourBlindHud);
    f.op("ChangeLeftHanded", &AccessSettingsController::ChangeLeftHanded);
    f.op("ResetTouchLayout", &AccessSettingsController::ResetTouchLayout);
    f.op("ChangeSlowMotion", &AccessSettingsController::ChangeSlowMotion);
    f.op("ChangeColourBlind", &AccessSettingsController::ChangeColourBlind);
    f.op("ChangeTextSize", &AccessSettingsController::ChangeTextSize);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AccessSettingsController)
