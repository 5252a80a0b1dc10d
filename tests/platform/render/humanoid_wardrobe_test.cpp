#include "platform/render/humanoid_wardrobe.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

// A character whose drawn body is a child, as in the character templates; the wardrobe is added inactive so
// its outfits are in place before it wakes.
struct Dressed {
    Engine engine;
    GameObject& root;
    HumanoidRenderer* renderer = nullptr;
    HumanoidWardrobe* wardrobe = nullptr;

    explicit Dressed(uint64_t seed)
        : engine(EngineConfig{"", seed}), root(engine.CreateGameObject("Person")) {
        root.SetActive(false);
        GameObject& model = engine.CreateGameObject("Model");
        model.SetParent(&root);
        renderer = &model.AddComponent<HumanoidRenderer>();
        renderer->bodyColor = {0.3f, 0.45f, 0.6f, 1};
        renderer->headColor = {0.85f, 0.68f, 0.55f, 1};
        wardrobe = &root.AddComponent<HumanoidWardrobe>();
        HumanoidOutfit red, white;
        red.bodyColor = {0.85f, 0.3f, 0.25f, 1};
        red.headColor = {0.78f, 0.78f, 0.76f, 1};
        white.bodyColor = {0.92f, 0.92f, 0.9f, 1};
        white.bulk = 1.2f;
        wardrobe->outfits = {red, white, HumanoidOutfit{}};
        root.SetActive(true);
    }
};

TEST(HumanoidWardrobe, AnOutfitChangesOnlyWhatItNamesOverTheClothesTheBodyCameWith) {
    Dressed d(1);
    d.wardrobe->Dress(0);
    EXPECT_FLOAT_EQ(d.renderer->headColor.r, 0.78f);
    // The next outfit has no head colour: the body's own comes back, not the last outfit's.
    d.wardrobe->Dress(1);
    EXPECT_FLOAT_EQ(d.renderer->bodyColor.r, 0.92f);
    EXPECT_FLOAT_EQ(d.renderer->headColor.r, 0.85f);
    EXPECT_FLOAT_EQ(d.renderer->bulk, 1.2f);
    d.wardrobe->Dress(2);
    EXPECT_FLOAT_EQ(d.renderer->bodyColor.r, 0.3f);
    EXPECT_FLOAT_EQ(d.renderer->bulk, 1.0f);
    d.wardrobe->Dress(7);  // outside the list: nothing changes
    EXPECT_EQ(d.wardrobe->chosen, 2);
}

TEST(HumanoidWardrobe, EachCopyIsDressedOnWakingTheSameWayForTheSameSeed) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Dressed a(seed), b(seed);
        ASSERT_GE(a.wardrobe->chosen, 0);
        EXPECT_EQ(a.wardrobe->chosen, b.wardrobe->chosen) << "seed " << seed;
        seen.insert(a.wardrobe->chosen);
    }
    EXPECT_EQ(seen.size(), 3u) << "twelve seeds should draw every one of three outfits";
}

}  // namespace
}  // namespace platform
