/*
 * Drives the menu as a stack of panels: opening one hides the current top and pushes the new
 * panel, and going back hides and pops it and shows the one beneath. The ad cover and the loading
 * bar run as sequences that resume on later frames, so they look their objects up again after each
 * wait. The coin counter is rewritten from the saved balance whenever UpdateCoins runs.
 */
#include "menus/main_menu_controller_stack.h"

#include "core/pref_keys.h"
#include "core/scene_names.h"
#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "menus/data_controller.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <string>

namespace game {

// The scene search covers callers that arrive before Awake has filled the slot. It is skipped when
// no engine is current.
MainMenuControllerStack* MainMenuControllerStack::Instance() {
    if (!instance_.TryGet()) {
        if (platform::Engine* engine = platform::Engine::TryCurrent())
            instance_.Overwrite(engine->FindObjectOfType<MainMenuControllerStack>());
    }
    return instance_.Get();
}

void MainMenuControllerStack::Start() {
    // Adding 0 leaves the balance unchanged and just fills in the counter's text.
    UpdateCoins(0);
    AddPanelToStackAndLoad(kStartPanel);
}

// Gives nullptr for a negative index, one past the end, or a listed entry that is empty. Each bad
// index is logged once: in a list of five, asking twice for 8 gives one error, and a later 9 gives
// another.
platform::GameObject* MainMenuControllerStack::PanelAt(int panelIndex) {
    platform::GameObject* panel = panelIndex >= 0 && static_cast<size_t>(panelIndex) < panels.size()
                                      ? panels[panelIndex].get()
                                      : nullptr;
    if (!panel &&
        std::find(reportedIndexes_.begin(), reportedIndexes_.end(), panelIndex) == reportedIndexes_.end()) {
        reportedIndexes_.push_back(panelIndex);
        platform::Log::Error("{}: MainMenuControllerStack has no panel {} (it lists {})", gameObject().Path(),
                             panelIndex, panels.size());
    }
    return panel;
}

platform::GameObject* MainMenuControllerStack::TopPanel() const {
    return panelsStack.empty() ? nullptr : panelsStack.back().get();
}

void MainMenuControllerStack::AddPanelToStackAndLoad(int panelIndex) {
    platform::GameObject* panel = PanelAt(panelIndex);
    // Tested before the current top is hidden, so a bad index leaves the visible panel in place.
    if (!panel) return;
    // Hiding comes before showing: if the requested panel is already on top, it goes off and on
    // again and ends up visible. The reverse order would leave it hidden.
    if (platform::GameObject* top = TopPanel()) top->SetActive(false);
    panelsStack.emplace_back(panel);
    panel->SetActive(true);
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayUISound(sound_names::kClick);
}

void MainMenuControllerStack::RemoveLastPanelFormStack() {
    // Going back from the first panel keeps it: the player is never left looking at no panel at all.
    if (panelsStack.size() < 2) {
        platform::GameObject* home = PanelAt(kStartPanel);
        // A lone panel other than the start panel is hidden before the stack is rebuilt. The start
        // panel itself is not switched off, so it stays shown without a break.
        if (platform::GameObject* top = TopPanel(); top && top != home) top->SetActive(false);
        panelsStack.clear();
        if (home) {
            panelsStack.emplace_back(home);
            home->SetActive(true);
        }
        return;
    }
    // The top has to be hidden before the pop, since TopPanel reads the stack. From panels 0, 2,
    // 8, going back hides 8, drops it and shows 2.
    if (platform::GameObject* top = TopPanel()) top->SetActive(false);
    panelsStack.pop_back();
    if (platform::GameObject* top = TopPanel()) top->SetActive(true);
}

void MainMenuControllerStack::LoadLevelsOrNot() {
    // An unset key also reads as 0, so a fresh save opens nothing here.
    if (platform::Prefs::GetInt(pref_keys::kCurrentMode, 0) != 0) AddPanelToStackAndLoad(kModesPanel);
}

void MainMenuControllerStack::UpdateCoins(int coinsToAdd) {
    DataController::SetCash(coinsToAdd);
    if (platform::Text* text = totalCoinsText.get()) {
        // Read back from the store instead of worked out from coinsToAdd, because the addition may
        // have stopped at a limit.
        const std::string digits = std::to_string(DataController::GetCash());
        text->text.assign(digits.begin(), digits.end());
    }
}

void MainMenuControllerStack::ShowInterstitial() {
    StartSequence(LoadAd());
}

platform::Sequence MainMenuControllerStack::LoadAd() {
    if (platform::GameObject* cover = loadingAdScreen.get()) cover->SetActive(true);
    co_await platform::WaitSeconds(kAdCoverSeconds);
    if (platform::GameObject* cover = loadingAdScreen.get()) cover->SetActive(false);
}

platform::Sequence MainMenuControllerStack::StartLoading() {
    // The flag is tested and set before the first wait, so a second sequence started while this
    // one is suspended ends at once.
    if (loadingStarted_) co_return;
    loadingStarted_ = true;
    AddPanelToStackAndLoad(kLoadingPanel);
    if (platform::Slider* slider = loadingSlider.get()) slider->SetValue(0);
    float t = 0;
    // With loadingSpeed 4, a t of 1 puts the slider at 0.25. At 0 or below the body never runs, so
    // nothing is divided by zero and only the closing wait remains.
    while (t < loadingSpeed) {
        if (platform::Slider* slider = loadingSlider.get())
            slider->SetValue(std::clamp(t / loadingSpeed, 0.0f, 1.0f));
        t += platform::Time::deltaTime();
        co_await platform::NextFrame();
    }
    co_await platform::WaitSeconds(kAfterLoadingSeconds);
    platform::SceneManager::Current().LoadScene(scene_names::kGameplay);
}

platform::Sequence MainMenuControllerStack::StartLoading_Ad(int panelIndex) {
    if (platform::GameObject* cover = loadingAdScreen.get()) cover->SetActive(true);
    co_await platform::WaitSeconds(kAdCoverSeconds);
    if (platform::GameObject* cover = loadingAdScreen.get()) cover->SetActive(false);
    // The panel is pushed once the cover is gone, so the stack stays as it was during the wait.
    AddPanelToStackAndLoad(panelIndex);
}

bool MainMenuControllerStack::Validate(std::vector<std::string>& errors) const {
    const size_t before = errors.size();
    // References are checked by the loader after this (a missing one is its error); the indexes the menu
    // opens by number (2, 8) may leave gaps, left null, but the first panel must be listed.
    if (panels.empty()) errors.push_back("panels is empty: the menu needs at least its first panel");
    // The list may already hold errors from other checks, so the result depends only on whether
    // this call added one.
    return errors.size() == before;
}

void MainMenuControllerStack::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("panels", panels);
    f("totalCoinsText", totalCoinsText);
    f("panelsStack", panelsStack);
    f("loadingSlider", loadingSlider);
    f("loadingSpeed", loadingSpeed);
    f("loadingAdScreen", loadingAdScreen);
    f.op("AddPanelToStackAndLoad", &MainMenuControllerStack::AddPanelToStackAndLoad);
    f.op("RemoveLastPanelFormStack", &MainMenuControllerStack::RemoveLastPanelFormStack);
    f.op("LoadLevelsOrNot", &MainMenuControllerStack::LoadLevelsOrNot);
    f.op("UpdateCoins", &MainMenuControllerStack::UpdateCoins);
    f.op("ShowInterstitial", &MainMenuControllerStack::ShowInterstitial);
    // Bound to a wrapper, because the Sequence that StartLoading returns still has to be handed to
    // StartSequence.
    f.op("StartLoading", &MainMenuControllerStack::RunStartLoading);
    f.op("StartLoading_Ad", &MainMenuControllerStack::RunStartLoadingAd);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::MainMenuControllerStack)
