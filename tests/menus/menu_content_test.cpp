// The shipped menu and play scenes, read as the game loads them: the characters a player buys in the menu
// are the ones that play, and each looks unlike the others and unlike the city's people.
#include "menus/player_selection_controller.h"
#include "menus/player_skins_manager.h"

#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/humanoid_wardrobe.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

// One model's appearance held by value, with a name for failure messages. The scale comes from the
// transform, not from the renderer's look.
struct Look {
    std::string who;
    platform::HumanoidLook look;
    platform::Vector3 scale;
};

// Reads the looks in list order. A null model or one without a renderer is reported and skipped,
// so the result can be shorter than the input. ADD_FAILURE is used because the ASSERT macros
// cannot return from a function that has a result.
std::vector<Look> LooksOf(const std::vector<platform::Ref<platform::GameObject>>& models,
                          const std::string& who) {
    std::vector<Look> looks;
    for (size_t i = 0; i < models.size(); ++i) {
        const platform::GameObject* m = models[i].get();
        const auto* r = m ? m->GetComponent<platform::HumanoidRenderer>() : nullptr;
        if (!r) {
            ADD_FAILURE() << who << " model " << i << " has no HumanoidRenderer";
            continue;
        }
        looks.push_back({who + " " + std::to_string(i), r->look(), m->transform().localScale()});
    }
    return looks;
}

// The largest gap in a single channel, not a sum: (0.5, 0.2, 0.1) against (0.4, 0.5, 0.1) gives
// 0.3. Alpha is not compared.
float Difference(const platform::Color& a, const platform::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Told apart at a glance: a region's colour clearly differs, or the build does.
bool Distinct(const platform::HumanoidLook& a, const platform::HumanoidLook& b) {
    const float colours = std::max({Difference(a.shirt, b.shirt), Difference(a.trousers, b.trousers),
                                    Difference(a.sleeves, b.sleeves), Difference(a.head, b.head)});
    // One region or the build is enough: equal colours with bulk 1.0 and 1.2 still count as
    // distinct.
    return colours > 0.2f || std::abs(a.bulk - b.bulk) > 0.15f;
}

// Here all regions, the bulk and the scale must agree, with a small tolerance for float rounding.
// This is not the opposite of Distinct: a shirt that differs by 0.1 is neither the same nor
// distinct.
bool Same(const Look& a, const Look& b) {
    return Difference(a.look.shirt, b.look.shirt) < 1e-4f &&
           Difference(a.look.trousers, b.look.trousers) < 1e-4f &&
           Difference(a.look.sleeves, b.look.sleeves) < 1e-4f &&
           Difference(a.look.head, b.look.head) < 1e-4f && std::abs(a.look.bulk - b.look.bulk) < 1e-4f &&
           glm::length(a.scale - b.scale) < 1e-4f;
}

TEST(MenuContent, TheCharactersBoughtInTheMenuAreTheOnesThatPlayAndEachLooksItsOwn) {
    platform::Log::SetConsoleEnabled(false);
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    engine.SetPrefs(&store);
    auto& scenes = engine.Service<platform::SceneManager>();
    ASSERT_TRUE(scenes.LoadSceneNow("Main Menu")) << testing::PrintToString(scenes.lastErrors());
    auto* selection = engine.FindObjectOfType<PlayerSelectionController>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->totalPlayers, 5);
    EXPECT_EQ(selection->playerPrices.front(), 0);
    // The looks are copied out before the next scene loads, so the comparison below does not
    // depend on the menu's objects still existing.
    const std::vector<Look> menu = LooksOf(selection->skins, "menu character");

    ASSERT_TRUE(scenes.LoadSceneNow("Gameplay")) << testing::PrintToString(scenes.lastErrors());
    auto* skins = engine.FindObjectOfType<PlayerSkinsManager>();
    ASSERT_NE(skins, nullptr);
    const std::vector<Look> play = LooksOf(skins->skins, "play character");
    // The loop below indexes both lists by the same position, so unequal lengths must end the test
    // first.
    ASSERT_EQ(menu.size(), play.size());
    for (size_t i = 0; i < menu.size(); ++i) EXPECT_TRUE(Same(menu[i], play[i])) << "character " << i;

    std::vector<Look> people;
    for (const char* name : {"Civilian", "Cop", "Enemy", "City Civilian"}) {
        platform::GameObject* copy = platform::Instantiate(platform::LoadTemplate(name));
        ASSERT_NE(copy, nullptr) << name;
        const auto* r = copy->GetComponentInChildren<platform::HumanoidRenderer>(true);
        ASSERT_NE(r, nullptr) << name;
        // Distinct does not look at the scale, so a plain 1 fills the field for people.
        people.push_back({name, r->look(), {1, 1, 1}});
        // The city's people come in several outfits: each one counts.
        if (auto* wardrobe = copy->GetComponent<platform::HumanoidWardrobe>()) {
            for (int i = 0; i < static_cast<int>(wardrobe->outfits.size()); ++i) {
                // Dressing changes what the renderer reports, so the look is read again after each
                // outfit. The look from before any dressing is already in the list.
                wardrobe->Dress(i);
                people.push_back({std::string(name) + " outfit " + std::to_string(i), r->look(), {1, 1, 1}});
            }
        }
    }
    for (size_t i = 0; i < menu.size(); ++i) {
        // Starting at i + 1 compares each pair once and no character with itself; five characters
        // make ten pairs.
        for (size_t j = i + 1; j < menu.size(); ++j)
            EXPECT_TRUE(Distinct(menu[i].look, menu[j].look)) << menu[i].who << " and " << menu[j].who;
        // The play characters need no such check of their own, having been matched to the menu's
        // above.
        for (const Look& p : people)
            EXPECT_TRUE(Distinct(menu[i].look, p.look)) << menu[i].who << " and " << p.who;
    }
}

}  // namespace
}  // namespace game
