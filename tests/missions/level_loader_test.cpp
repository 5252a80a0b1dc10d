/*
 * Checks how the level loader turns a saved index into one active level, and how it moves on to
 * the next. The fixture writes the save and fills the level list before running the first frame,
 * when the loader makes its choice. Tests then compare the stored number, the loader's current
 * index and the active flags, which can differ when the save lies outside the list.
 */
#include "missions/level_loader.h"

#include "mission_world.h"

#include <gtest/gtest.h>

#include <optional>

namespace game::missions_test {
namespace {

// Three inactive level objects and a loader listing them, as the scene file has them.
struct LoaderWorld : MissionWorld {
    std::vector<GameObject*> levels;
    LevelLoader* loader = nullptr;

    // An empty optional leaves the key absent, which is a different case from a saved 0 even
    // though both play level 0.
    explicit LoaderWorld(std::optional<int> saved) {
        if (saved) store.SetInt("Level", *saved);
        for (int i = 0; i < 3; ++i) {
            GameObject& level = engine.CreateGameObject("Level " + std::to_string(i));
            level.SetActive(false);
            levels.push_back(&level);
        }
        loader = &engine.CreateGameObject("LevelLoader").AddComponent<LevelLoader>();
        // The list is filled after the component is added, so the loader can rely on it only from
        // the first frame on. Positions here match those in Active.
        for (GameObject* level : levels) loader->levels.emplace_back(level);
        Frames(1);
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (GameObject* level : levels) active.push_back(level->activeSelf());
        return active;
    }
};

TEST(LevelLoader, ActivatesOnlyTheSavedLevelAndBringsAStrayIndexIntoTheList) {
    struct Case {
        std::optional<int> saved;
        int played;
        bool reported;
    };
    // Stray indices go to the nearest end: 7 plays level 2, and -3 plays level 0.
    for (const Case& c : {Case{{}, 0, false}, Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false},
                          Case{7, 2, true}, Case{-3, 0, true}}) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
        LoaderWorld w(c.saved);
        EXPECT_EQ(w.loader->currentLevel, c.played);
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(c.played)] = true;
        EXPECT_EQ(w.Active(), expected);
        // The save is not rewritten by starting a level: a build with a longer chain still finds it.
        EXPECT_EQ(w.store.GetInt("Level"), c.saved);
        // Further frames must not repeat the report.
        w.Frames(3);
        EXPECT_EQ(platform::LogCapture::Get().Count("is not one of the 3 levels"), c.reported ? 1u : 0u);
    }
}

TEST(LevelLoader, NextLevelIsSavedAndActivatedInTheSameSceneUntilTheLastOne) {
    LoaderWorld w({});
    // No frame runs between the call and the checks, so saving and switching must both happen
    // within the call.
    w.loader->LoadNextLevel();
    EXPECT_EQ(w.store.GetInt("Level"), 1);
    EXPECT_EQ(w.Active(), (std::vector<bool>{false, true, false}));
    // The bus's request does the same.
    w.bus->OnLoadNextLevel.Raise();
    EXPECT_EQ(w.store.GetInt("Level"), 2);
    EXPECT_EQ(w.Active(), (std::vector<bool>{false, false, true}));
    // Past the last level nothing is stored and the last level stays on.
    w.loader->LoadNextLevel();
    w.bus->OnLoadNextLevel.Raise();
    EXPECT_EQ(w.store.GetInt("Level"), 2);
    EXPECT_EQ(w.loader->currentLevel, 2);
    EXPECT_EQ(w.Active(), (std::vector<bool>{false, false, true}));
}

TEST(LevelLoader, AStrayIndexPastTheListIsNeverWrittenSmaller) {
    LoaderWorld w(9);
    w.loader->LoadNextLevel();
    // Level 2 is being played, but storing that clamped index would lose the progress recorded as
    // 9.
    EXPECT_EQ(w.store.GetInt("Level"), 9);
    EXPECT_EQ(w.Active(), (std::vector<bool>{false, false, true}));
}

TEST(LevelLoader, AnEmptyListIsReportedAndActivatesNothing) {
    // Built on the plain world because LoaderWorld always lists three levels.
    MissionWorld w;
    GameObject& stray = w.engine.CreateGameObject("Level");
    stray.SetActive(false);
    LevelLoader& loader = w.engine.CreateGameObject("LevelLoader").AddComponent<LevelLoader>();
    w.Frames(2);
    loader.LoadNextLevel();
    EXPECT_FALSE(stray.activeSelf());
    // With no level to move to, the request must not create a save either.
    EXPECT_EQ(w.store.GetInt("Level"), std::nullopt);
    EXPECT_EQ(platform::LogCapture::Get().Count("the level list is empty"), 1u);
}

}  // namespace
}  // namespace game::missions_test
