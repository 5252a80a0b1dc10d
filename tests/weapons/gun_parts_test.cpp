/*
 * Checks a gun's small components one by one: reload arithmetic on a bare WeaponAmmo, the spread
 * angles from WeaponBloom, and the kick that WeaponRecoil passes on to a marker object. Apart from
 * the reload table, the cases run in an engine, whose first frame does start-up work such as
 * filling the magazine. Reloads and stances are independent table rows, while the recoil rows are
 * successive frames of one run, so their order matters.
 */
#include "weapons/holder_aim.h"
#include "weapons/holder_movement.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_bloom.h"
#include "weapons/weapon_recoil.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using platform::GameObject;

struct ReloadCase {
    int clip, extra, current;
    int extraAfter, currentAfter;
};
// gtest finds this through argument-dependent lookup, so it has to stay in the same namespace as
// ReloadCase.
void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << "clip " << c.clip << ", extra " << c.extra << ", current " << c.current;
}

class WeaponAmmoReload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(WeaponAmmoReload, RefillsFromTheSpareCartridgesAndKeepsTheTotal) {
    const ReloadCase& c = GetParam();
    // Built without an engine or a game object, so no first frame runs to overwrite the
    // currentAmmo set below.
    WeaponAmmo ammo;
    ammo.clipSize = c.clip;
    ammo.extraAmmo = c.extra;
    ammo.currentAmmo = c.current;
    // Moves the smaller of the free room and the spare: with clip 30, extra 28 and current 10 the
    // room is 20, so 8 stay spare and 30 are loaded.
    ammo.Reload();
    EXPECT_EQ(ammo.extraAmmo, c.extraAfter);
    EXPECT_EQ(ammo.currentAmmo, c.currentAfter);
    // Compared with the inputs, not the expected columns, so a row whose own numbers don't add up
    // fails as well.
    EXPECT_EQ(ammo.extraAmmo + ammo.currentAmmo, c.extra + c.current);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponAmmoReload,
                         ::testing::Values(ReloadCase{30, 10, 5, 0, 15},    // spare fits in the magazine
                                           ReloadCase{30, 40, 5, 15, 30},   // a full magazine's worth spare
                                           ReloadCase{30, 0, 5, 0, 5},      // nothing spare
                                           ReloadCase{30, 40, 30, 40, 30},  // full already
                                           ReloadCase{30, 28, 10, 8, 30},  // spare below a magazine, too many
                                           ReloadCase{30, 20, 10, 0, 30},  // exactly fills it
                                           ReloadCase{12, 5, 0, 0, 5}));   // empty magazine, little spare

TEST(WeaponAmmo, TheMagazineIsFilledOnTheFirstFrame) {
    platform::Engine engine;
    GameObject& gun = engine.CreateGameObject("Gun");
    auto& ammo = gun.AddComponent<WeaponAmmo>();
    // Has to be set before the first frame, which copies clipSize into currentAmmo.
    ammo.clipSize = 12;
    EXPECT_FALSE(ammo.CanReload());
    engine.Frame(0.02);
    EXPECT_EQ(ammo.currentAmmo, 12);
}

// Answers both questions the spread asks of whoever holds the gun.
class FakeHolder : public HolderAim, public HolderMovement {
  public:
    bool idle = true;
    bool aiming = false;
    bool IsIdle() const override { return idle; }
    bool IsAiming() const override { return aiming; }
    platform::GameObject* AimPoint() const override { return nullptr; }
};

struct BloomCase {
    bool idle, aiming;
    float expected;  // degrees with the defaults
};
void PrintTo(const BloomCase& c, std::ostream* os) {
    *os << (c.idle ? "idle" : "moving") << (c.aiming ? ", aiming" : ", from the hip");
}

class WeaponBloomTable : public ::testing::TestWithParam<BloomCase> {};

TEST_P(WeaponBloomTable, SpreadFollowsTheHoldersStanceAndStaysInsideTheHalfAngle) {
    const BloomCase& c = GetParam();
    platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 7}};
    auto player = std::make_unique<GameObject>("Player");
    auto& holder = player->AddComponent<FakeHolder>();
    holder.idle = c.idle;
    holder.aiming = c.aiming;
    auto gun = std::make_unique<GameObject>("Gun");
    auto& bloom = gun->AddComponent<WeaponBloom>();
    auto barrel = std::make_unique<GameObject>("Barrel");
    barrel->transform().SetLocalEulerAngles({10, 20, 0});
    // The moves hand over ownership, not the objects themselves, so holder, bloom and this
    // reference stay valid once the engine owns the tree.
    GameObject& barrelObj = gun->AddChild(std::move(barrel));
    player->AddChild(std::move(gun));
    engine.AddRoot(std::move(player));
    engine.Frame(0.02);

    float lowest[3] = {1e9f, 1e9f, 1e9f}, highest[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 400; ++i) {
        // GetBloom returns the barrel's local angles with the spread added, so taking off the 10,
        // 20, 0 set above leaves the spread alone.
        const platform::Vector3 angles = bloom.GetBloom(barrelObj.transform()) - platform::Vector3(10, 20, 0);
        for (int axis = 0; axis < 3; ++axis) {
            lowest[axis] = std::min(lowest[axis], angles[axis]);
            highest[axis] = std::max(highest[axis], angles[axis]);
        }
    }
    EXPECT_FLOAT_EQ(bloom.currentBloom, c.expected);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(lowest[axis], -c.expected - 1e-3f);
        EXPECT_LE(highest[axis], c.expected + 1e-3f);
        // For an expected 1 degree an axis must get below -0.9 and above 0.9. Each of those
        // margins is a twentieth of the full range, which 400 evenly spread draws would
        // practically never all miss.
        EXPECT_LT(lowest[axis], -0.9f * c.expected);  // the whole range is used
        EXPECT_GT(highest[axis], 0.9f * c.expected);
    }
}

// Moving doubles the 1 degree of an idle holder and aiming halves it, so doing both gives 1 * 2 *
// 0.5 = 1 again.
INSTANTIATE_TEST_SUITE_P(Table, WeaponBloomTable,
                         ::testing::Values(BloomCase{true, false, 1}, BloomCase{false, false, 2},
                                           BloomCase{true, true, 0.5f}, BloomCase{false, true, 1}));

TEST(WeaponBloom, AGunHeldByNobodyThatAnswersSpreadsAsStandingAtTheHip) {
    platform::Engine engine;
    GameObject& gun = engine.CreateGameObject("Gun");
    auto& bloom = gun.AddComponent<WeaponBloom>();
    engine.Frame(0.02);
    // The returned angles don't matter here; the call is made for the currentBloom it leaves
    // behind.
    bloom.GetBloom(gun.transform());
    EXPECT_FLOAT_EQ(bloom.currentBloom, 1);
}

struct RecoilFrame {
    float dt;
    // The raw kick offset, then the smoothed value that the marker takes as its local z.
    float current, final_;  // after the frame
};

// Expected values worked by hand from k1 = clamp(20 dt, 0, 1), k2 = clamp(10 dt, 0, 1), one kick of -1.
TEST(WeaponRecoil, TheOffsetDecaysAndTheMarkerFollowsItSmoothly) {
    // Each row starts from the one before, and the offset decays before the marker follows it: -1
    // * (1 - 0.4) = -0.6, then 0.2 of the way from 0 to -0.6 is -0.12. Following first would give
    // -0.2.
    const RecoilFrame frames[] = {
        {0.02f, -0.6f, -0.12f},    // k1 0.4, k2 0.2
        {0.02f, -0.36f, -0.168f},  // -0.12 + (-0.36 + 0.12) * 0.2
        {0.05f, 0.0f, -0.084f},    // k1 1: back at 0 at once; k2 0.5
        {0.1f, 0.0f, 0.0f},        // k2 1
    };
    platform::Engine engine;
    GameObject& marker = engine.CreateGameObject("RecoilMarker");
    GameObject& gun = engine.CreateGameObject("Gun");
    auto& recoil = gun.AddComponent<WeaponRecoil>();
    recoil.recoilFollowPos = &marker;
    engine.Frame(0.02);  // started, nothing to ease
    EXPECT_EQ(marker.transform().localPosition(), platform::Vector3(0));
    recoil.TriggerRecoil();
    // The kick reaches the offset at once, while the smoothed value still starts from 0 in the
    // next frame.
    EXPECT_FLOAT_EQ(recoil.currentRecoilPosition, -1);
    for (const RecoilFrame& f : frames) {
        engine.Frame(f.dt);
        EXPECT_NEAR(recoil.currentRecoilPosition, f.current, 1e-5f) << "dt " << f.dt;
        EXPECT_NEAR(recoil.finalRecoilPosition, f.final_, 1e-5f) << "dt " << f.dt;
        EXPECT_NEAR(marker.transform().localPosition().z, f.final_, 1e-5f);
        EXPECT_EQ(marker.transform().localPosition().x, 0);
    }
}

}  // namespace
}  // namespace game
