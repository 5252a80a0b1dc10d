// What police officers and mission enemies share once they shoot: the shot timer, the damage of every shot,
// the sound and the flash of each shot, and facing the target. One table over both kinds.
#include "characters/armed_character.h"
#include "support/cop_world.h"
#include "support/enemy_world.h"

#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace game::test {
namespace {

using platform::Vector3;

enum class Kind { Officer, Enemy };

std::ostream& operator<<(std::ostream& out, Kind kind) {
    return out << (kind == Kind::Officer ? "officer" : "enemy");
}

// A world with one character of `kind` in its shooting state, the player standing at `player`.
// (The worlds are held by their own types: they are not meant to be deleted through their base.)
struct Shooter {
    std::unique_ptr<CopWorld> officers;
    std::unique_ptr<EnemyWorld> enemies;
    ArmedWorld* world = nullptr;
    ArmedCharacter* character = nullptr;
};

Shooter StartShooting(Kind kind, float damage, float shootDelay, Vector3 player) {
    Shooter s;
    if (kind == Kind::Officer) {
        auto w = std::make_unique<CopWorld>();
        w->player->health = w->player->maxHealth = 1000;
        CopStateManager& cop = w->Officer("Officer", {.damage = damage, .shootDelay = shootDelay});
        w->playerObject().transform().SetPosition(player);
        w->Step(10);
        CopWorld::Alarm(cop);
        w->Step();  // idle sees the alarm
        EXPECT_EQ(CopWorld::StateName(cop), "Shoot");
        s.character = &cop;
        s.world = w.get();
        s.officers = std::move(w);
    } else {
        auto w = std::make_unique<EnemyWorld>();
        w->player->health = w->player->maxHealth = 1000;
        EnemyStateManager& enemy = w->Enemy("Enemy", {.damage = damage, .shootDelay = shootDelay});
        w->playerObject().transform().SetPosition(player);
        for (int i = 0; i < 400 && EnemyWorld::StateName(enemy) != "Shoot"; ++i) w->Step();
        EXPECT_EQ(EnemyWorld::StateName(enemy), "Shoot");
        s.character = &enemy;
        s.world = w.get();
        s.enemies = std::move(w);
    }
    return s;
}

TEST(ArmedShooting, FirstShotAShootDelayAfterShootingStartsThenOneEveryShootDelay) {
    struct Case {
        Kind kind;
        float shootDelay;
        float damage;
        std::vector<int> frames;  // 0.02 s each; a shot once the timer has gone below 0
    };
    const Case cases[] = {
        {Kind::Officer, 0.81f, 5, {41, 82, 123}},
        {Kind::Officer, 0.25f, 7.5f, {13, 26, 39, 52, 65, 78, 91, 104, 117}},
        {Kind::Officer, 0.01f, 1, {1, 2, 3, 4, 5}},  // shorter than a frame: one shot per frame step
        {Kind::Enemy, 0.81f, 4, {41, 82, 123}},
        {Kind::Enemy, 0.25f, 7.5f, {13, 26, 39, 52, 65}},
        {Kind::Enemy, 0.01f, 1, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ", shootDelay " << c.shootDelay);
        Shooter s = StartShooting(c.kind, c.damage, c.shootDelay, {3, 0, 8});
        const ArmedWorld::ShotLog log = s.world->RecordShots(c.frames.back());
        EXPECT_EQ(log.frames, c.frames);
        for (float d : log.damage) EXPECT_FLOAT_EQ(d, c.damage);
    }
}

TEST(ArmedShooting, EachShotSoundsFlashesForATenthOfASecondAndFacesThePlayer) {
    for (Kind kind : {Kind::Officer, Kind::Enemy}) {
        SCOPED_TRACE(testing::Message() << kind);
        // To the right of a character facing +z; shots at frames 26 and 52.
        Shooter s = StartShooting(kind, 5, 0.51f, {8, 0, 0});
        platform::GameObject& flash = ArmedWorld::Flash(*s.character);
        std::vector<int> flashFrames;
        int firstSound = -1;
        for (int i = 1; i <= 77; ++i) {
            s.world->Step();
            if (flash.activeSelf()) flashFrames.push_back(i);
            if (firstSound < 0 && ArmedWorld::Audio(*s.character).oneShotCount() > 0) firstSound = i;
        }
        EXPECT_EQ(firstSound, 26) << "the shot sounds with the flash";
        // Shown from the frame of the shot and hidden 0.1 s of game time later: 5 frames, or 6 where the
        // wait's end falls just after the fifth.
        std::vector<std::pair<int, int>> bursts;  // first frame, length
        for (size_t i = 0; i < flashFrames.size(); ++i) {
            if (i == 0 || flashFrames[i] != flashFrames[i - 1] + 1) bursts.push_back({flashFrames[i], 0});
            ++bursts.back().second;
        }
        ASSERT_EQ(bursts.size(), 2u);
        for (size_t b = 0; b < 2; ++b) {
            EXPECT_EQ(bursts[b].first, b == 0 ? 26 : 52);
            EXPECT_GE(bursts[b].second, 5);
            EXPECT_LE(bursts[b].second, 6);
        }
        EXPECT_EQ(s.character->shootSound.name(), "clip:Shot");
        const Vector3 forward = s.character->transform().forward();
        EXPECT_NEAR(forward.x, 1, 1e-4f);
        EXPECT_NEAR(forward.y, 0, 1e-4f);
    }
}

}  // namespace
}  // namespace game::test
