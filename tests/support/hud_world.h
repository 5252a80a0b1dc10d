#pragma once

#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "support/temp_dir.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Text;
class UiImage;
}  // namespace platform

namespace game {
class EventManager;
class UIManager;
class UIPanel;
}  // namespace game

namespace testing_support {

// The play screen's HUD put together in code, inside an empty scene "Stage" of a content folder of its own,
// so a reload of the active scene can be seen (everything made here is destroyed by it); an empty menu scene
// beside it is where the pause menu's Home leads. Nothing has run yet.
struct HudWorld {
    static constexpr const char* kScene = "Stage";
    static constexpr const char* kMenuScene = "Main Menu";

    TempDir content;
    platform::MemoryPrefsStore store;
    std::unique_ptr<platform::Engine> engine;
    game::EventManager* bus = nullptr;
    game::UIManager* hud = nullptr;
    platform::GameObject *completePanel = nullptr, *failPanel = nullptr;
    platform::Text *failMessage = nullptr, *cashCount = nullptr;
    platform::UiImage *hurt = nullptr, *fade = nullptr;
    std::vector<platform::GameObject*> highlights;

    HudWorld();
    ~HudWorld();

    // A pop-up with a background and a content object.
    game::UIPanel& MakePanel(const std::string& name);

    void Frames(int n, double dt = 0.02);
    // Frames of 0.02 s until `seconds` of game time have gone by.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    int ActiveHighlight() const;  // -1: none or several
    static std::string Narrow(const platform::Text* text);
};

}  // namespace testing_support
