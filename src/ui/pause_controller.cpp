#include "ui/pause_controller.h"

#include "core/scene_names.h"
#include "core/sound_manager.h"
#include "menus/data_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "ui/touch_layout_editor.h"
#include "ui/ui_panel.h"

namespace game {

void PauseController::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("panels", panels);
    f("musicSource", musicSource);
    f("soundSource", soundSource);
    f("musicSlider", musicSlider);
    f("soundSlider", soundSlider);
    f("layoutEditor", layoutEditor);
    f.op("SetMusicVolume", &PauseController::SetMusicVolume);
    f.op("SetSoundVolume", &PauseController::SetSoundVolume);
    f.op("ShowPanel", &PauseController::ShowPanel);
    f.op("Home", &PauseController::Home);
    f.op("Restart", &PauseController::Restart);
}

void PauseController::Start() {
    menu_ = platform::Ref<UIPanel>(gameObject().GetComponent<UIPanel>());
    if (SoundManager* sounds = SoundManager::instance.TryGet()) {
        if (!musicSource) musicSource = sounds->musicSource;
        if (!soundSource) soundSource = sounds->mainSource;
    }
    // These two get the levels as their own volumes; every other sound follows the mixer's sound level.
    for (platform::AudioSource* own : {musicSource.get(), soundSource.get()}) {
        if (own) own->followsSoundLevel = false;
    }
    // Without notifying: the sliders' own bindings would store the value being read back.
    if (platform::Slider* s = musicSlider.get()) s->SetValueWithoutNotify(DataController::GetMusicVolume());
    if (platform::Slider* s = soundSlider.get()) s->SetValueWithoutNotify(DataController::GetSoundVolume());
    SetMusicVolume();
    SetSoundVolume();
    ShowPanel(0);
}

void PauseController::Update() {
    const platform::Input& input = engine().Service<platform::Input>();
    if (!input.GetKeyDown(platform::Key::Escape) && !input.pad().GetButtonDown(platform::PadButton::Start))
        return;
    // Escape in the layout mode keeps the layout and goes back to the menu, as Done does.
    if (TouchLayoutEditor* editor = layoutEditor.get(); editor && editor->editing()) {
        editor->Done();
        return;
    }
    UIPanel* menu = menu_.get();
    if (!menu || leaving_) return;
    if (menu->pausing()) {
        menu->Hide();
        return;
    }
    // Another pop-up holding the game (the weapon choice) is what the player sees: Escape closes it,
    // rather than stacking the menu over it and leaving it open, time running, once the menu resumes.
    for (UIPanel* other : engine().FindObjectsOfType<UIPanel>()) {
        if (other != menu && other->pausing()) {
            other->Hide();
            return;
        }
    }
    ShowPanel(0);
    menu->Show(true);
}

// A player who switches away comes back to the open menu instead of to a game that ran on without them.
void PauseController::OnApplicationPause(bool paused) {
    UIPanel* menu = menu_.get();
    if (!paused || !menu || menu->pausing() || leaving_) return;
    ShowPanel(0);
    menu->Show(true);
}

// The level belongs to the play scene: a scene without this menu (the main menu, which sets its own players'
// volumes) hears its sounds as authored.
void PauseController::OnDestroy() {
    engine().Service<platform::AudioMixer>().SetSoundLevel(1);
}

void PauseController::SetMusicVolume() {
    platform::Slider* slider = musicSlider.get();
    if (!slider) return;
    if (platform::AudioSource* source = musicSource.get()) source->volume = slider->value();
    DataController::SetMusicVolume(slider->value());
}

void PauseController::SetSoundVolume() {
    platform::Slider* slider = soundSlider.get();
    if (!slider) return;
    if (platform::AudioSource* source = soundSource.get()) source->volume = slider->value();
    engine().Service<platform::AudioMixer>().SetSoundLevel(slider->value());
    DataController::SetSoundVolume(slider->value());
}

void PauseController::ShowPanel(int index) {
    for (auto& page : panels) {
        if (platform::GameObject* p = page.get()) p->SetActive(false);
    }
    if (index >= 0 && index < static_cast<int>(panels.size())) {
        if (platform::GameObject* p = panels[index].get()) p->SetActive(true);
    } else if (!reportedBadPage_) {
        reportedBadPage_ = true;
        platform::Log::Error("{}: the pause menu has no page {} (panels holds {})", gameObject().Path(),
                             index, panels.size());
    }
}

void PauseController::Home() {
    Leave(scene_names::kMainMenu);
}

void PauseController::Restart() {
    Leave(platform::SceneManager::Current().activeSceneName());
}

// A second press, before the load at the end of the frame has taken this scene away, asks for nothing: the
// first choice stands. So does a load that something else asked for first in this frame.
void PauseController::Leave(const std::string& scene) {
    platform::SceneManager& scenes = platform::SceneManager::Current();
    if (leaving_ || scenes.loadPending()) return;
    leaving_ = true;
    platform::Time::SetTimeScale(1);
    scenes.LoadScene(scene);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PauseController)
