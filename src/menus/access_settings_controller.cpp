/*
 * Backs a settings page whose rows each change one accessibility or touch-layout choice. Start
 * loads the saved values into members, and each Change method flips or advances its member, saves
 * it and calls Show to redraw all the rows. Custom control placements are the exception: no member
 * holds them, so Show looks them up in the preferences every time.
 */
#include "menus/access_settings_controller.h"

#include "core/touch_layout.h"
#include "menus/settings_row.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

#include <string_view>

namespace game {
namespace {

// A control without saved keys loads as the default placement and so compares equal; one differing
// offset or size is enough to answer true.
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

// Writes every row rather than the changed one, so a Change method need not know which text
// belongs to it.
void AccessSettingsController::Show() {
    SettingsRow::ShowOnOff(leftHandedTxt, leftHanded);
    SettingsRow::Show(layoutTxt, AnyControlMoved() ? "RESET" : "DEFAULT");
    SettingsRow::ShowOnOff(slowMotionTxt, settings.slowMotion);
    SettingsRow::ShowOnOff(colourBlindTxt, settings.colourBlindHud);
    SettingsRow::Show(textSizeTxt, AccessibilitySettings::TextSizeName(settings.textSize));
}

// The mirror is saved through TouchLayout, apart from the settings object that holds the other
// choices.
void AccessSettingsController::ChangeLeftHanded() {
    SettingsRow::Click();
    leftHanded = !leftHanded;
    TouchLayout::SaveLeftHanded(leftHanded);
    Show();
}

void AccessSettingsController::ResetTouchLayout() {
    SettingsRow::Click();
    // This has to come before Show, which then finds only default placements and turns the row
    // from RESET to DEFAULT. The left-handed choice is not touched.
    TouchLayout::ForgetPlacements();
    Show();
}

void AccessSettingsController::ChangeSlowMotion() {
    SettingsRow::Click();
    settings.slowMotion = !settings.slowMotion;
    settings.Save();
    Show();
}

void AccessSettingsController::ChangeColourBlind() {
    SettingsRow::Click();
    settings.colourBlindHud = !settings.colourBlindHud;
    settings.Save();
    Show();
}

void AccessSettingsController::ChangeTextSize() {
    SettingsRow::Click();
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
