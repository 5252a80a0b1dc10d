// A spawner whose character dies creates a replacement after a whole-second delay, wherever the culler is.
#include "platform/math/random.h"
#include "support/spawner_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace game::test {
namespace {

using platform::GameObject;
using platform::Ref;

TEST(SpawnerRespawn, DelaysAreWholeSecondsOverTheTypesRangeWithTheUpperBoundExcluded) {
    struct Case {
        CharacterType type;
        int lowest;
        int highest;
    };
    const Case cases[] = {{CharacterType::Civilian, 4, 9}, {CharacterType::Cop, 30, 89}};
    for (const Case& c : cases) {
        platform::Random random(7);
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) seen.insert(NPCSpawner::DrawRespawnDelay(c.type, random));
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1)) << "every second can be drawn";
    }
}

// The replacement's arrival, measured in the game: a whole number of seconds inside the range (plus the
// frame it lands in), and differing between seeds.
TEST(SpawnerRespawn, AKilledCharacterIsReplacedAfterItsDrawnDelay) {
    struct Case {
        CharacterType type;
        int lowest;
        int end;
    };
    const Case cases[] = {{CharacterType::Civilian, 4, 10}, {CharacterType::Cop, 30, 90}};
    for (const Case& c : cases) {
        std::set<long> delays;
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SpawnerWorld w(seed);
            NPCSpawner& spawner = w.Spawner("Spawner", {.type = c.type});
            w.MoveCuller({0, 0, 0});
            w.Frames(2);
            ASSERT_TRUE(spawner.character);
            // A weak handle, not an address: once the body is gone its memory may hold the replacement.
            const Ref<GameObject> dead = spawner.character;
            SpawnerWorld::Kill(*dead);
            EXPECT_TRUE(spawner.IsScheduled("SpawnCharacter"));
            const double took =
                w.Until([&] { return spawner.character && spawner.character.get() != dead.get(); }, 100);
            const long whole = std::lround(took);
            EXPECT_GE(whole, c.lowest) << "seed " << seed;
            EXPECT_LT(whole, c.end) << "seed " << seed;
            EXPECT_LT(std::abs(took - whole), 0.03) << "seed " << seed << ": arrived at " << took;
            // The dead body lies 7 s: beside an earlier replacement, gone before a later one.
            if (whole != 7) {
                EXPECT_EQ(SpawnerWorld::Characters(spawner).size(), whole < 7 ? 2u : 1u) << "seed " << seed;
            }
            delays.insert(whole);
        }
        EXPECT_GT(delays.size(), 1u) << "the delay is drawn, not fixed";
    }
}

TEST(SpawnerRespawn, TheReplacementAppearsWhetherOrNotTheCullerIsNear) {
    for (bool cullerStays : {true, false}) {
        SpawnerWorld w;
        NPCSpawner& spawner = w.Spawner("Spawner");
        w.MoveCuller({0, 0, 0});
        w.Frames(2);
        SpawnerWorld::Kill(*spawner.character);
        w.Frames(1);
        if (!cullerStays) w.MoveCuller(SpawnerWorld::kFarAway);
        w.Seconds(10);
        ASSERT_TRUE(spawner.character) << "culler stays " << cullerStays;
        Ref<GameObject> replacement = spawner.character;
        EXPECT_FALSE(replacement->GetComponent<HealthManager>()->dead);
        if (cullerStays) continue;
        // Out of reach it stays until the culler comes and goes again.
        w.Seconds(5);
        EXPECT_TRUE(replacement);
        w.MoveCuller({0, 0, 0});
        w.Frames(2);
        EXPECT_EQ(spawner.character.get(), replacement.get()) << "an occupied spawner makes no second one";
        w.MoveCuller(SpawnerWorld::kFarAway);
        w.Frames(2);
        EXPECT_FALSE(replacement);
    }
}

TEST(SpawnerRespawn, ReenteringBeforeTheDelayRanOutLeadsToTwoCharactersAndTheSpawnerKeepsTheNewer) {
    SpawnerWorld w;
    NPCSpawner& spawner = w.Spawner("Spawner");
    w.MoveCuller({0, 0, 0});
    w.Frames(2);
    SpawnerWorld::Kill(*spawner.character);
    w.Frames(1);
    // Leaving removes the body at once; coming back within the delay (at least 4 s) spawns at once.
    w.MoveCuller(SpawnerWorld::kFarAway);
    w.Frames(2);
    w.MoveCuller({0, 0, 0});
    w.Frames(2);
    ASSERT_TRUE(spawner.character);
    Ref<GameObject> older = spawner.character;
    ASSERT_TRUE(spawner.IsScheduled("SpawnCharacter"));
    w.Until([&] { return !spawner.IsScheduled("SpawnCharacter"); }, 10);
    w.Frames(1);
    ASSERT_EQ(SpawnerWorld::Characters(spawner).size(), 2u);
    Ref<GameObject> newer = spawner.character;
    EXPECT_NE(newer.get(), older.get());
    // The spawner destroys only the one it holds.
    w.MoveCuller(SpawnerWorld::kFarAway);
    w.Frames(2);
    EXPECT_FALSE(newer);
    EXPECT_TRUE(older);
    EXPECT_EQ(SpawnerWorld::Characters(spawner).size(), 1u);
}

}  // namespace
}  // namespace game::test
