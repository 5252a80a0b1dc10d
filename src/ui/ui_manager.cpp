#include "ui/ui_manager.h"

#include "core/event_manager.h"
#include "core/pref_keys.h"
#include "missions/level_loader.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "player/action_state_manager.h"
#include "player/action_states.h"
#include "ui/ui_panel.h"
#include "weapons/weapon_class_manager.h"

#include <string>

namespace game {

namespace {

std::u16string Widen(const std::string& s) {
    // Messages and numbers shown here are ASCII; anything else is passed through unit by unit.
    return std::u16string(s.begin(), s.end());
}

}  // namespace

void UIManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("levelCompletePanel", levelCompletePanel);
    f("levelFailPanel", levelFailPanel);
    f("levelFailMessageText", levelFailMessageText);
    f("levelCompleteSubtitleText", levelCompleteSubtitleText);
    f("lastLevelSubtitle", lastLevelSubtitle);
    f("weaponPanel", weaponPanel);
    f("hurtUI", hurtUI);
    f("fadeImage", fadeImage);
    f("cashCountText", cashCountText);
    f("selectedWeaponUI", selectedWeaponUI);
    f.op("SelectWeapon", &UIManager::SelectWeapon);
}

void UIManager::Start() {
    if (platform::Text* counter = cashCountText.get())
        counter->text = Widen(std::to_string(platform::Prefs::GetInt(pref_keys::kCash, 0)));
    ScreenFadeOut();
    SubscribeToEvents();
}

// Never withdrawn: the HUD lives exactly as long as the play scene and its board.
void UIManager::SubscribeToEvents() {
    EventManager* bus = EventManager::instance.Get();
    if (!bus) return;
    bus->OnLevelComplete.Add(this, &UIManager::OnLevelCompleteRaised);
    bus->OnLevelFailed.Add(this, &UIManager::OnLevelFail);
    bus->OnPlayerHurt.Add(this, &UIManager::OnPlayerHurtRaised);
    bus->OnUpdateCashUI.Add(this, &UIManager::UpdateCashText);
    bus->OnSwapWeapon.Add(this, &UIManager::MarkWeapon);
}

void UIManager::OpenPanel(UIPanel* panel) {
    if (panel) panel->Show(true);
}

void UIManager::ClosePanel(UIPanel* panel) {
    if (panel) panel->Hide();
}

// The player's hands hear a swap only while free: during a reload, a swap or a swing the request is dropped,
// and the highlight goes back to the weapon that is (or is about to be) in hand.
void UIManager::SelectWeapon(int weaponIndex) {
    MarkWeapon(weaponIndex);
    const WeaponClassManager* loadout = WeaponClassManager::instance.TryGet();
    const ActionStateManager* actions =
        loadout ? loadout->gameObject().GetComponent<ActionStateManager>() : nullptr;
    const BaseState* before = actions ? actions->currentState() : nullptr;
    const bool heard = !before || before == actions->Default.get();
    if (EventManager* bus = EventManager::instance.Get()) bus->OnSwapWeapon.Raise(weaponIndex);
    if (heard) return;
    MarkWeapon(before == actions->Swap.get() ? actions->Default->nextWeaponIndex
                                             : loadout->currentWeaponIndex);
}

// Also a listener of the swap event, so a swap asked for by any control (a key, a script) moves the
// highlight.
void UIManager::MarkWeapon(int weaponIndex) {
    for (auto& entry : selectedWeaponUI) {
        if (platform::GameObject* o = entry.get()) o->SetActive(false);
    }
    if (weaponIndex >= 0 && weaponIndex < static_cast<int>(selectedWeaponUI.size())) {
        if (platform::GameObject* o = selectedWeaponUI[weaponIndex].get()) o->SetActive(true);
    } else if (!reportedBadWeaponIndex_) {
        reportedBadWeaponIndex_ = true;
        platform::Log::Error("{}: weapon slot {} has no highlight (selectedWeaponUI holds {})",
                             gameObject().Path(), weaponIndex, selectedWeaponUI.size());
    }
}

void UIManager::OnLevelCompleteRaised() {
    const LevelLoader* loader = LevelLoader::instance.TryGet();
    platform::Text* subtitle = levelCompleteSubtitleText.get();
    if (loader && subtitle && loader->OnLastLevel()) subtitle->text = Widen(lastLevelSubtitle);
    StartSequence(ShowEndPanel(levelCompletePanel));
}

void UIManager::OnLevelFail(std::string message) {
    if (platform::Text* t = levelFailMessageText.get()) t->text = Widen(message);
    StartSequence(ShowEndPanel(levelFailPanel));
}

void UIManager::OnPlayerHurtRaised() {
    if (hurtUIRoutine) return;  // a hit during a flash, its fade-out included, is absorbed
    hurtUIRoutine = StartSequence(ShowHurtEffect());
}

void UIManager::UpdateCashText() {
    platform::Text* counter = cashCountText.get();
    if (!counter) return;
    counter->text = Widen(std::to_string(platform::Prefs::GetInt(pref_keys::kCash, 0)));
    if (cashReactionTween.IsActive()) return;
    // The tween handle reads inactive by itself once the punch completes (or its target is gone).
    cashReactionTween = platform::Tween::PunchScale(counter->gameObject(), {0.5f, 0.5f, 0.5f}, 0.1f, 10, 1)
                            .SetEase(platform::Ease::InOutElastic);
}

void UIManager::ScreenFadeOut() {
    platform::UiImage* image = fadeImage.get();
    if (!image) return;
    image->gameObject().SetActive(true);
    platform::Tween::Fade(*image, 1, 0.01f).OnComplete([this] { FadeClear(); });
}

void UIManager::FadeClear() {
    platform::UiImage* image = fadeImage.get();
    if (!image) return;
    platform::Tween::Fade(*image, 0, kFadeSeconds).OnComplete([this] {
        if (platform::UiImage* i = fadeImage.get()) i->gameObject().SetActive(false);
    });
}

void UIManager::ScreenFadeInOut(platform::GameObject* endPanel, bool levelComplete) {
    platform::UiImage* image = fadeImage.get();
    platform::Ref<platform::GameObject> panel(endPanel);
    auto covered = [this, panel, levelComplete] {
        if (platform::GameObject* p = panel.get()) platform::Tween::Scale(*p, 0, 0.1f);
        if (levelComplete) {
            // The next level object comes in behind the fade, in this same scene.
            if (LevelLoader* loader = LevelLoader::instance.Get()) loader->LoadNextLevel();
        } else {
            ReloadActiveScene();
        }
        FadeClear();
    };
    if (!image) {
        covered();
        return;
    }
    image->gameObject().SetActive(true);
    platform::Tween::Fade(*image, 1, kFadeSeconds).OnComplete(covered);
}

// A scene already asked for in this frame (the pause menu's Home or Restart) is the player's choice: it
// stands.
void UIManager::ReloadActiveScene() {
    platform::SceneManager& scenes = platform::SceneManager::Current();
    if (scenes.loadPending()) return;
    scenes.LoadScene(scenes.activeSceneName());
}

platform::Sequence UIManager::ShowEndPanel(platform::Ref<platform::GameObject> panel) {
    co_await platform::WaitSeconds(kEndPanelDelay);
    if (platform::GameObject* p = panel.get()) platform::Tween::Scale(*p, 1, 1).SetEase(platform::Ease::Step);
    co_await platform::WaitSeconds(kEndPanelHold);
    if (panel.get() && panel.get() == levelCompletePanel.get())
        ScreenFadeInOut(panel.get(), true);
    else
        ReloadActiveScene();
}

platform::Sequence UIManager::ShowHurtEffect() {
    platform::Ref<platform::UiImage> image = hurtUI;
    if (!image) {
        hurtUIRoutine = {};
        co_return;
    }
    image->gameObject().SetActive(true);
    platform::Tween::Fade(*image, kHurtAlpha, 0.1f);
    co_await platform::WaitSeconds(1);
    if (!image) {
        hurtUIRoutine = {};
        co_return;
    }
    platform::Tween::Fade(*image, 0, 1).OnComplete([this] {
        if (platform::UiImage* i = hurtUI.get()) i->gameObject().SetActive(false);
        hurtUIRoutine = {};
    });
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::UIManager)
