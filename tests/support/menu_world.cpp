/*
 * Puts the main menu and the character selection screen together in code and reads their state
 * back as plain values. The constructor writes a small content folder, starts an engine on it,
 * then creates the sounds, the menu stack and the selection screen, wiring their fields by
 * pointer. No frame is run there, so a test can still fill the prefs store before the controllers
 * see it. The query methods inspect the same objects the controllers hold, turning active flags,
 * texts and sprites into numbers and strings.
 */
#include "support/menu_world.h"

#include "core/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/render/image.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

using platform::GameObject;

MenuWorld::MenuWorld() {
    platform::Log::SetConsoleEnabled(false);
    // Comes before the writes because std::ofstream does not create directories; Gameplay.json
    // below goes into this folder.
    std::filesystem::create_directories(content.path() / "scenes");
    std::ofstream(content.File("build.json")) << R"({"scenes": ["Main Menu", "Gameplay"]})";
    std::ofstream(content.File("scenes/Gameplay.json")) << R"({"objects": [{"name": "Street"}]})";
    // The engine reads the temporary folder, so the files above are written first.
    engine = std::make_unique<platform::Engine>(platform::EngineConfig{content.path().string(), 1});
    engine->SetPrefs(&store);

    // First, so its sound table is built before the menu's first frame plays a click.
    GameObject& sounds = engine->CreateGameObject("Sounds");
    uiSource = &sounds.AddComponent<platform::AudioSource>();
    auto& soundManager = sounds.AddComponent<game::SoundManager>();
    soundManager.mainSource = uiSource;
    const size_t clickFrames = 10 * platform::AudioClip::kSampleRate;  // long enough never to end in a test
    soundManager.uiSoundsList = {
        {"Click",
         platform::AssetRef<platform::AudioClip>(
             platform::AudioClip::Make("Click", 1, std::vector<float>(clickFrames, 0.1f)), "Click")}};

    GameObject& root = engine->CreateGameObject("Menu");
    for (int i = 0; i < kPanels; ++i) {
        // Panels go into the vector in creation order, and the stack receives them in that same
        // order, so an index from ActivePanels is also the stack's index.
        GameObject& panel = engine->CreateGameObject("Panel " + std::to_string(i));
        panel.SetActive(false);
        panels.push_back(&panel);
    }
    coins = &engine->CreateGameObject("Coins").AddComponent<platform::Text>();
    loadingBar = &engine->CreateGameObject("Loading Bar").AddComponent<platform::Slider>();
    adCover = &engine->CreateGameObject("Ad Cover");
    adCover->SetActive(false);
    // The stack sits on an object of its own, apart from the panels, so switching a panel off does
    // not switch the controller off.
    menu = &root.AddComponent<game::MainMenuControllerStack>();
    for (GameObject* p : panels) menu->panels.emplace_back(p);
    menu->totalCoinsText = coins;
    menu->loadingSlider = loadingBar;
    menu->loadingSpeed = 2;
    menu->loadingAdScreen = adCover;

    GameObject& screen = engine->CreateGameObject("Characters");
    selection = &screen.AddComponent<game::PlayerSelectionController>();
    selection->totalPlayers = kCharacters;
    // One price per character, by index: character 0 costs nothing and character 4 costs 2000. A
    // change to kCharacters needs a matching change to kPrices.
    selection->playerPrices = kPrices;
    // Each call allocates a new blank image. The pictures look alike, but their addresses differ,
    // and that difference is what Selected relies on.
    auto sprite = [](const char* name) {
        auto image = std::make_shared<platform::Image>();
        return platform::AssetRef<platform::Image>(std::move(image), name);
    };
    selection->selectedSprite = sprite("Selected");
    selection->defaultSprite = sprite("Default");
    GameObject& stand = engine->CreateGameObject("Turntable");
    for (int i = 0; i < kCharacters; ++i) {
        GameObject& b = engine->CreateGameObject("Character Button " + std::to_string(i));
        // The image shares the button's object because Selected looks there for the sprite on
        // show.
        b.AddComponent<platform::UiImage>();
        characterButtons.push_back(&b.AddComponent<platform::Button>());
        selection->playerButtons.emplace_back(characterButtons.back());
        GameObject& model = engine->CreateGameObject("Model " + std::to_string(i));
        model.SetParent(&stand);
        models.push_back(&model);
        selection->skins.emplace_back(&model);
        // Gives the characters different stats so the bars can be told apart: f runs from 0.2 for
        // character 0 to 1.0 for character 4. Character 0 gets {0.2, 0.1, 0.8, 0.25} and character
        // 4 gets about {1.0, 0.5, 0, 0.25}; the last value is the same for all five.
        const float f = 0.2f * static_cast<float>(i + 1);
        selection->playerSpecs.push_back({f, f * 0.5f, 1 - f, 0.25f});
    }
    playButton = &engine->CreateGameObject("Play");
    buyButton = &engine->CreateGameObject("Buy");
    adButton = &engine->CreateGameObject("Watch Ad");
    selection->playButton = playButton;
    selection->buyButton = buyButton;
    selection->adButton = adButton;
    price = &engine->CreateGameObject("Price").AddComponent<platform::Text>();
    notice = &engine->CreateGameObject("Not Enough Cash");
    // Both notices start hidden, so a test that finds one active knows something showed it during
    // the run.
    notice->SetActive(false);
    selection->notEnoughCashNotice = notice;
    adNotice = &engine->CreateGameObject("Ad Not Completed");
    adNotice->SetActive(false);
    selection->adNotCompletedNotice = adNotice;
    selection->priceText = price;
    for (int i = 0; i < game::PlayerSelectionController::kStatBars; ++i) {
        auto& bar = engine->CreateGameObject("Bar " + std::to_string(i)).AddComponent<platform::UiImage>();
        // A filled image draws a fraction of itself, which lets it serve as a stat bar.
        bar.imageType = platform::ImageType::Filled;
        bars.push_back(&bar);
        selection->playerSpecsFillBars.emplace_back(&bar);
    }
}

void MenuWorld::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
}

std::string MenuWorld::ActiveScene() const {
    return engine->Service<platform::SceneManager>().activeSceneName();
}

// Reads each panel's own active flag, so the result can be empty or hold several indexes when
// panels overlap.
std::vector<int> MenuWorld::ActivePanels() const {
    std::vector<int> active;
    for (int i = 0; i < kPanels; ++i) {
        if (panels[i]->activeSelf()) active.push_back(i);
    }
    return active;
}

// Returns -1 at the second active model: with models 1 and 3 on, the answer is -1 and not 1.
int MenuWorld::ActiveModel() const {
    int found = -1;
    for (int i = 0; i < kCharacters; ++i) {
        if (!models[i]->activeSelf()) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

// Keeps the low byte of each UTF-16 unit, which is exact for ASCII such as digits but not for
// other text.
static std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

std::string MenuWorld::CoinsShown() const {
    return Narrow(coins->text);
}

std::string MenuWorld::PriceShown() const {
    return Narrow(price->text);
}

// Names are joined in the fixed order play, buy, ad, whatever order the buttons were switched on.
// With buy and ad active the first adds "buy" and the second "+ad", giving "buy+ad"; with none
// active the string is empty.
std::string MenuWorld::ButtonsShown() const {
    std::string shown;
    auto add = [&](GameObject* o, const char* name) {
        if (!o->activeSelf()) return;
        shown += (shown.empty() ? "" : "+") + std::string(name);
    };
    add(playButton, "play");
    add(buyButton, "buy");
    add(adButton, "ad");
    return shown;
}

// Works as a running total because the click clip lasts ten seconds, longer than a test runs, so
// no one-shot ends and drops out of the count.
size_t MenuWorld::Clicks() const {
    return uiSource->oneShotCount();
}

// Compares image addresses, not pixels. The index must lie in 0 to 4, as it is not checked.
bool MenuWorld::Selected(int character) const {
    const auto* image = characterButtons[character]->gameObject().GetComponent<platform::UiImage>();
    return image->sprite.get() == selection->selectedSprite.get();
}

}  // namespace testing_support
