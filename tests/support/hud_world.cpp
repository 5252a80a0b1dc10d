/*
 * Assembles the play screen's HUD in code over a temporary content folder, with helpers to run
 * frames and read the outcome. The constructor's order matters: write the scene files, start an
 * engine on that folder, load the first scene, then create the widgets and hand their pointers to
 * the UI manager. Those pointers refer to scene objects, so they must not be used after a reload
 * has destroyed the scene.
 */
#include "support/hud_world.h"

#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

HudWorld::HudWorld() {
    platform::Log::SetConsoleEnabled(false);
    namespace fs = std::filesystem;
    // The folder has to exist before the loop below, since std::ofstream creates a file but not
    // its directory.
    fs::create_directories(content.path() / "scenes");
    for (const char* scene : {kScene, kMenuScene})
        std::ofstream(content.path() / "scenes" / (std::string(scene) + ".json")) << R"({"objects": []})";

    platform::EngineConfig config;
    // The fresh config still names the default content here, which is where layers.json comes
    // from; contentDir moves to the temporary folder on the next line.
    fs::copy_file(fs::path(config.contentDir) / "layers.json", content.path() / "layers.json");
    config.contentDir = content.path().string();
    engine = std::make_unique<platform::Engine>(config);
    engine->SetPrefs(&store);
    engine->Service<platform::SceneManager>().LoadSceneNow(kScene);

    auto make = [&](const std::string& name) -> platform::GameObject& {
        return engine->CreateGameObject(name);
    };
    bus = &make("EventManager").AddComponent<game::EventManager>();
    completePanel = &make("Level Complete");
    failPanel = &make("Level Failed");
    completePanel->transform().SetLocalScale({0, 0, 0});
    failPanel->transform().SetLocalScale({0, 0, 0});
    failMessage = &make("Message").AddComponent<platform::Text>();
    cashCount = &make("Count").AddComponent<platform::Text>();
    hurt = &make("Hurt").AddComponent<platform::UiImage>();
    hurt->SetAlpha(0);
    hurt->gameObject().SetActive(false);
    fade = &make("Fade").AddComponent<platform::UiImage>();
    fade->SetAlpha(0);
    fade->gameObject().SetActive(false);
    for (int i = 0; i < 4; ++i) {
        highlights.push_back(&make("Selected " + std::to_string(i)));
        highlights.back()->SetActive(i == 0);
    }
    hud = &make("HUD").AddComponent<game::UIManager>();
    hud->levelCompletePanel = completePanel;
    hud->levelFailPanel = failPanel;
    hud->levelFailMessageText = failMessage;
    hud->cashCountText = cashCount;
    hud->hurtUI = hurt;
    hud->fadeImage = fade;
    for (auto* h : highlights) hud->selectedWeaponUI.emplace_back(h);
}

// Members are destroyed in reverse order of declaration, so the engine goes before the prefs store
// it was given and before its content folder.
HudWorld::~HudWorld() = default;

// The background and content objects are not parented to the panel here; the bg and content
// pointers are what tie the three together.
game::UIPanel& HudWorld::MakePanel(const std::string& name) {
    auto& panel = engine->CreateGameObject(name).AddComponent<game::UIPanel>();
    auto& bg = engine->CreateGameObject(name + " Background").AddComponent<platform::UiImage>();
    bg.SetAlpha(0);
    bg.gameObject().SetActive(false);
    auto& body = engine->CreateGameObject(name + " Content");
    body.transform().SetLocalScale({0, 0, 0});
    body.SetActive(false);
    panel.bg = &bg;
    panel.content = &body;
    return panel;
}

void HudWorld::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
}

// With highlights 0 and 2 both active, the second one found ends the search with -1, so a test
// cannot mistake two lit slots for a valid selection.
int HudWorld::ActiveHighlight() const {
    int found = -1;
    for (size_t i = 0; i < highlights.size(); ++i) {
        if (!highlights[i]->activeSelf()) continue;
        if (found >= 0) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

// Cuts each character to one byte, which keeps ASCII text intact but not other characters.
std::string HudWorld::Narrow(const platform::Text* text) {
    return std::string(text->text.begin(), text->text.end());
}

}  // namespace testing_support
