#include "menus/player_skins_manager.h"

#include "characters/object_culler.h"
#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/minimap.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The play scene's player with five models under it, and the skins manager made before the player's own
// parts so they find the chosen model.
struct SkinsWorld {
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    platform::GameObject* player = nullptr;
    std::vector<platform::GameObject*> models;
    ObjectCuller* culler = nullptr;
    platform::Minimap* minimap = nullptr;
    PlayerSkinsManager* skins = nullptr;

    explicit SkinsWorld(std::optional<int> savedChoice) {
        platform::Log::SetConsoleEnabled(false);
        engine.SetPrefs(&store);
        if (savedChoice) store.SetInt("CurrentPlayer", *savedChoice);
        culler = &engine.CreateGameObject("ObjectCuller").AddComponent<ObjectCuller>();
        // In a control group that is hidden just now, as the driving canvas can be.
        platform::GameObject& hud = engine.CreateGameObject("Minimap");
        hud.SetActive(false);
        minimap = &hud.AddComponent<platform::Minimap>();
        platform::GameObject& rig = engine.CreateGameObject("Player");
        rig.SetActive(false);  // built whole first, as a scene file is, then woken
        player = &rig;
        for (int i = 0; i < 5; ++i) {
            platform::GameObject& model = engine.CreateGameObject("Model " + std::to_string(i));
            model.SetParent(&rig);
            model.transform().SetLocalPosition({0, 0, 0});
            model.AddComponent<platform::Animator>();
            models.push_back(&model);
        }
        platform::GameObject& holder = engine.CreateGameObject("Skins");
        holder.SetActive(false);
        skins = &holder.AddComponent<PlayerSkinsManager>();
        for (platform::GameObject* m : models) skins->skins.emplace_back(m);
        holder.SetActive(true);  // its Awake runs here, before the player wakes
        rig.transform().SetPosition({4, 0, 9});
        rig.SetActive(true);
    }

    int ActiveModels() const {
        int n = 0;
        for (auto* m : models) n += m->activeSelf();
        return n;
    }
};

TEST(PlayerSkinsManager, ShowsExactlyTheSavedCharacterAndTheCullerAndMinimapFollowIt) {
    for (int saved : {0, 1, 4}) {
        SkinsWorld w(saved);
        EXPECT_EQ(w.skins->currentSkinIndex, saved);
        // Already chosen when the player's parts wake: they find the chosen model's animation controller.
        EXPECT_EQ(w.player->GetComponentInChildren<platform::Animator>(),
                  w.models[saved]->GetComponent<platform::Animator>());
        w.engine.Frame(0.02);
        EXPECT_EQ(w.ActiveModels(), 1);
        EXPECT_TRUE(w.models[saved]->activeSelf());
        EXPECT_EQ(w.culler->followTarget.get(), w.models[saved]);
        EXPECT_EQ(w.minimap->target.get(), w.models[saved]);
        EXPECT_EQ(w.culler->transform().position(), platform::Vector3(4, 0, 9));
    }
}

TEST(PlayerSkinsManager, SavedChoiceOutsideTheModelsShowsCharacterZeroAndIsLeftForTheMenu) {
    for (std::optional<int> saved : {std::optional<int>{}, std::optional<int>{5}, std::optional<int>{-2}}) {
        platform::LogCapture::Get().Clear();
        SkinsWorld w(saved);
        w.engine.Frame(0.02);
        EXPECT_EQ(w.skins->currentSkinIndex, 0);
        EXPECT_EQ(w.ActiveModels(), 1);
        EXPECT_TRUE(w.models[0]->activeSelf());
        EXPECT_EQ(w.store.GetInt("CurrentPlayer"), saved);
        EXPECT_EQ(platform::LogCapture::Get().Count("not among the 5 player models"), saved ? 1u : 0u);
    }
}

TEST(PlayerSkinsManager, SetSkinSwitchesTheModelAndTheCullerTarget) {
    SkinsWorld w(1);
    w.engine.Frame(0.02);
    w.skins->SetSkin(3);
    EXPECT_EQ(w.ActiveModels(), 1);
    EXPECT_TRUE(w.models[3]->activeSelf());
    EXPECT_EQ(w.culler->followTarget.get(), w.models[3]);
    w.skins->SetSkin(7);  // refused: the shown model stays
    EXPECT_TRUE(w.models[3]->activeSelf());
    EXPECT_EQ(w.ActiveModels(), 1);
}

}  // namespace
}  // namespace game
