#pragma once

#include "menus/main_menu_controller_stack.h"
#include "menus/player_selection_controller.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "support/temp_dir.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Button;
class Slider;
class Text;
class UiImage;
}  // namespace platform

namespace testing_support {

// The menu scene put together in code: nine panels (all inactive until the stack shows one), the coin
// counter, the loading bar and the ad cover, and the character screen with five characters. Content is a
// temporary folder whose "Gameplay" holds one object, so a scene load is seen by its name. Nothing has run
// yet: set the store up, then run the first frame.
struct MenuWorld {
    static constexpr int kPanels = 9;
    static constexpr int kCharacters = 5;
    static inline const std::vector<int> kPrices{0, 500, 800, 1200, 2000};

    TempDir content;
    platform::AudioSource* uiSource =
        nullptr;  // the sound manager's player: every "Click" is a one-shot on it
    platform::MemoryPrefsStore store;
    std::unique_ptr<platform::Engine> engine;
    game::MainMenuControllerStack* menu = nullptr;
    std::vector<platform::GameObject*> panels;
    platform::Text* coins = nullptr;
    platform::Slider* loadingBar = nullptr;
    platform::GameObject* adCover = nullptr;

    game::PlayerSelectionController* selection = nullptr;
    std::vector<platform::Button*> characterButtons;
    std::vector<platform::GameObject*> models;
    platform::GameObject *playButton = nullptr, *buyButton = nullptr, *adButton = nullptr;
    platform::Text* price = nullptr;
    platform::GameObject* notice = nullptr;    // not enough coins
    platform::GameObject* adNotice = nullptr;  // the rewarded ad ended without its reward
    std::vector<platform::UiImage*> bars;

    MenuWorld();
    void Frames(int n, double dt = 0.02);

    std::string ActiveScene() const;
    // The indexes of the active panels, lowest first.
    std::vector<int> ActivePanels() const;
    int ActiveModel() const;  // -1 when none or several are active
    std::string CoinsShown() const;
    std::string PriceShown() const;
    // Which of the play / buy / watch-ad buttons show, as "play", "buy", "buy+ad".
    std::string ButtonsShown() const;
    bool Selected(int character) const;  // its button shows the selected look
    size_t Clicks() const;               // "Click" one-shots played so far
};

}  // namespace testing_support
