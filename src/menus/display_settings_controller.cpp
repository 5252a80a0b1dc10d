/*
 * Steps the window settings from the page's rows and keeps the row texts in line with the display
 * service. Each change copies the wanted mode, alters one aspect, saves it and hands the whole
 * copy to Request, which redraws the rows. The service owns the state; shown_ only remembers what
 * the texts were last drawn from.
 */
#include "menus/display_settings_controller.h"

#include "core/window_settings.h"
#include "menus/settings_row.h"
#include "platform/render/display_settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace game {

void DisplaySettingsController::Start() {
    // `gridlock play` sets the run's mode before its window opens; a scripted run has no window and starts
    // from the saved settings here.
    auto& display = engine().Service<platform::DisplaySettings>();
    // A display that is already configured is left alone, so the saved settings do not replace a
    // mode chosen for this run.
    if (!display.configured()) display.Configure(WindowSettings::Load());
    Show();
}

// Starting each change from this value lets presses add up: a new mode followed by a vsync press
// requests both.
platform::DisplayMode DisplaySettingsController::Wanted() {
    return engine().Service<platform::DisplaySettings>().wanted();
}

void DisplaySettingsController::Request(const platform::DisplayMode& mode) {
    engine().Service<platform::DisplaySettings>().Request(mode);
    Show();
}

void DisplaySettingsController::Update() {
    if (Wanted() != shown_) Show();
}

void DisplaySettingsController::Show() {
    const platform::DisplayMode m = Wanted();
    // Without this copy, Update would see a difference on every frame and keep redrawing the
    // texts.
    shown_ = m;
    SettingsRow::Show(modeTxt, WindowSettings::ModeName(m.mode));
    SettingsRow::Show(resolutionTxt, m.mode == platform::WindowMode::Borderless
                                         ? "DESKTOP"
                                         : WindowSettings::ResolutionName(m.width, m.height));
    SettingsRow::Show(frameRateTxt, WindowSettings::FrameRateCapName(m.frameRateCap));
    SettingsRow::ShowOnOff(vsyncTxt, m.vsync);
}

void DisplaySettingsController::ChangeWindowMode() {
    SettingsRow::Click();
    platform::DisplayMode m = Wanted();
    m.mode = WindowSettings::NextMode(m.mode);
    // Only the mode is saved, because the other fields of m may hold this run's command-line
    // choice, which should not become permanent.
    WindowSettings::SaveMode(m.mode);
    Request(m);
}

void DisplaySettingsController::ChangeResolution() {
    SettingsRow::Click();
    platform::DisplayMode m = Wanted();
    // Leaving here also skips the save, so a press that changes nothing on screen leaves the
    // stored resolution alone.
    if (m.mode == platform::WindowMode::Borderless) return;
    const auto& display = engine().Service<platform::DisplaySettings>();
    WindowSettings::NextResolution(m.width, m.height, display.desktopWidth(), display.desktopHeight());
    WindowSettings::SaveResolution(m.width, m.height);
    Request(m);
}

void DisplaySettingsController::ChangeFrameRateCap() {
    SettingsRow::Click();
    platform::DisplayMode m = Wanted();
    m.frameRateCap = WindowSettings::NextFrameRateCap(m.frameRateCap);
    WindowSettings::SaveFrameRateCap(m.frameRateCap);
    Request(m);
}

void DisplaySettingsController::ChangeVSync() {
    SettingsRow::Click();
    platform::DisplayMode m = Wanted();
    m.vsync = !m.vsync;
    WindowSettings::SaveVSync(m.vsync);
    Request(m);
}

void DisplaySettingsController::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("modeTxt", modeTxt);
    f("resolutionTxt", resolutionTxt);
    f("frameRateTxt", frameRateTxt);
    f("vsyncTxt", vsyncTxt);
    f.op("ChangeWindowMode", &DisplaySettingsController::ChangeWindowMode);
    f.op("ChangeResolution", &DisplaySettingsController::ChangeResolution);
    f.op("ChangeFrameRateCap", &DisplaySettingsController::ChangeFrameRateCap);
    f.op("ChangeVSync", &DisplaySettingsController::ChangeVSync);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::DisplaySettingsController)
