/*
 * Tests when the gun fires, what a shot costs, when it reloads and whom it alerts. The Gun fixture
 * settles the world for one frame and zeroes the timer; tests then call ShouldFire or Fire
 * directly, or hold fireButtonDown and run frames of 0.02 s. Tests about the first press build a
 * LoadoutWorld themselves. No controller is loaded, so a reload ends only when a test calls
 * WeaponReloaded.
 */
#include "loadout_world.h"

#include "characters/alert_manager.h"
#include "platform/input/input.h"
#include "platform/render/light.h"
#include "weapons/bullet.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using test::Kind;
using test::LoadoutWorld;

struct Gun {
    LoadoutWorld w;
    WeaponManager* gun = nullptr;
    WeaponAmmo* ammo = nullptr;
    Gun() : w({.weapons = {Kind::Pistol, Kind::Bat}}) {
        gun = w.Weapon<WeaponManager>(0);
        ammo = gun->gameObject().GetComponent<WeaponAmmo>();
        w.Frames(1);  // first frames: the magazine is filled, the timer starts at fireRate
        // Left at fireRate, the timer would let a held button fire on the very next frame; from 0
        // a whole interval has to pass first.
        gun->fireRateTimer = 0;
    }
};

// ButtonHeld is the case with nothing in the way. The four before it hold the button too, so a
// refusal there comes from the named obstacle and not from a missing press.
enum class Setup { TimerNotPassed, Reloading, Swapping, EmptyMagazine, ButtonHeld, MiddleMouse, Nothing };

struct ShouldFireCase {
    const char* name;
    Setup setup;
    bool fires;
    bool reloadAfter;
};
// A failing row names itself instead of printing its bytes.
void PrintTo(const ShouldFireCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponManagerShouldFire : public ::testing::TestWithParam<ShouldFireCase> {};

TEST_P(WeaponManagerShouldFire, AnswersInOrder) {
    const ShouldFireCase& c = GetParam();
    Gun g;
    ActionStateManager& a = *g.w.actions;
    // The fire rate is 0.1 s, so 1 is well past the interval and 0 is short of it.
    g.gun->fireRateTimer = c.setup == Setup::TimerNotPassed ? 0 : 1;
    g.gun->fireButtonDown = c.setup != Setup::MiddleMouse && c.setup != Setup::Nothing;
    if (c.setup == Setup::Reloading) a.SwitchState(*a.Reload);
    if (c.setup == Setup::Swapping) a.SwitchState(*a.Swap);
    if (c.setup == Setup::EmptyMagazine) g.ammo->currentAmmo = 0;
    if (c.setup == Setup::MiddleMouse) g.w.input().HoldKey(platform::Key::Mouse2, true);
    g.w.engine.Frame(0.0);  // samples the input; the gun's own step may fire here, so ask again after
    // A shot in that frame may have changed the timer, so the case's value is set again before
    // asking.
    g.gun->fireRateTimer = c.setup == Setup::TimerNotPassed ? 0 : 1;
    // Read after the frame, since a shot in it would already have taken the magazine from 12 to
    // 11.
    const int before = g.ammo->currentAmmo;
    EXPECT_EQ(g.gun->ShouldFire(), c.fires);
    EXPECT_EQ(g.ammo->currentAmmo, before);  // asking never spends
    // Reload is the state both when the case entered it itself and when the empty magazine asked
    // for it.
    EXPECT_EQ(a.currentState() == a.Reload.get(), c.reloadAfter);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Order, WeaponManagerShouldFire,
    ::testing::Values(ShouldFireCase{"TimerNotPassed", Setup::TimerNotPassed, false, false},
                      ShouldFireCase{"Reloading", Setup::Reloading, false, true},
                      ShouldFireCase{"Swapping", Setup::Swapping, false, false},
                      ShouldFireCase{"EmptyAsksForReloadWithTheButton", Setup::EmptyMagazine, false, true},
                      ShouldFireCase{"ButtonHeld", Setup::ButtonHeld, true, false},
                      ShouldFireCase{"MiddleMouse", Setup::MiddleMouse, true, false},
                      ShouldFireCase{"Nothing", Setup::Nothing, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeaponManager, FiresOnTheFirstActiveFrameThenOnEachWholeFrameIntervalAndReusesPooledBullets) {
    // The Gun fixture would not do here: its zeroed timer would hold back the first shot.
    LoadoutWorld w({.weapons = {Kind::Pistol}});
    auto* gun = w.Weapon<WeaponManager>(0);
    auto* ammo = gun->gameObject().GetComponent<WeaponAmmo>();
    w.Press();
    w.Frames(1);
    EXPECT_EQ(ammo->currentAmmo, 11) << "the timer starts at fireRate";
    EXPECT_EQ(w.ActiveInPool("Bullet"), 1);
    // 0.1 s at 0.02 s frames: every fifth frame (float sums may put it on the sixth).
    w.Frames(10);
    // Ten frames are 0.2 s: two more shots leave 9, or one leaves 10 if rounding pushes each shot
    // to the sixth frame.
    EXPECT_GE(ammo->currentAmmo, 9);
    EXPECT_LE(ammo->currentAmmo, 10);
    w.Release();
    const int left = ammo->currentAmmo;
    w.Frames(10);
    EXPECT_EQ(ammo->currentAmmo, left);
}

// The finger comes off the fire button while the gun is away (the player drove off): back in hand, the gun
// stays quiet until the next press.
TEST(WeaponManager, AGunPutAwayWithItsButtonHeldDoesNotComeBackFiring) {
    LoadoutWorld w({.weapons = {Kind::Pistol}});
    auto* gun = w.Weapon<WeaponManager>(0);
    auto* ammo = gun->gameObject().GetComponent<WeaponAmmo>();
    w.Press();
    w.Frames(1);
    ASSERT_EQ(ammo->currentAmmo, 11);
    gun->gameObject().SetActive(false);
    w.Release();
    w.Frames(2);
    gun->gameObject().SetActive(true);
    // 0.4 s is time for several shots if the gun still believed its button was down.
    w.Frames(20);
    EXPECT_EQ(ammo->currentAmmo, 11);
    w.Press();
    w.Frames(1);
    EXPECT_EQ(ammo->currentAmmo, 10) << "the next press fires";
}

TEST(WeaponManager, AShotWithoutBulletsStillSpendsKicksAndFlashes) {
    Gun g;
    // With no bullets, what remains is the cost of the shot itself: one cartridge, the kick, the
    // flash and the sound.
    g.gun->bulletsPerShot = 0;
    auto& light = g.gun->gameObject().AddComponent<platform::Light>();
    light.intensity = 0;
    g.gun->muzzleFlashLight = &light;
    g.gun->lightIntensity = 3;
    auto* recoil = g.gun->gameObject().GetComponent<WeaponRecoil>();
    const int sounds = g.gun->audioSource->oneShotCount();
    // Called directly, so neither the timer nor the button plays a part.
    g.gun->Fire();
    EXPECT_EQ(g.ammo->currentAmmo, 11);
    EXPECT_EQ(recoil->currentRecoilPosition, recoil->kickBackAmount);
    EXPECT_EQ(light.intensity, 3);
    EXPECT_EQ(g.gun->audioSource->oneShotCount(), sounds + 1);
    EXPECT_EQ(g.w.ActiveInPool("Bullet"), 0);
    g.w.Frames(10);
    EXPECT_EQ(light.intensity, 0) << "the flash dies away";
}

TEST(WeaponManager, AllBulletsOfAShotLeaveAlongTheBarrelAtItsPose) {
    Gun g;
    // Three fit into the default pool of 4 bullets.
    g.gun->bulletsPerShot = 3;
    g.gun->Fire();
    ASSERT_EQ(g.w.ActiveInPool("Bullet"), 3);
    const platform::Vector3 forward = g.gun->barrelPos->transform().forward();
    for (const auto& child : g.w.poolContainer->children()) {
        // The container holds the objects of all the pools, and idle bullets too, so both are
        // passed over.
        if (!child->activeSelf() || child->name() != "Bullet") continue;
        const Bullet* b = child->GetComponent<Bullet>();
        EXPECT_NEAR(glm::distance(b->dir, forward), 0, 1e-5f);
        EXPECT_EQ(b->damage, g.gun->damage);
        EXPECT_EQ(b->kickbackForce, g.gun->enemyKickbackForce);
    }
}

TEST(WeaponManager, TheLastCartridgeStartsAReloadByItselfAndAnEmptyReloadStartsAnother) {
    Gun g;
    g.ammo->currentAmmo = 1;
    g.ammo->extraAmmo = 0;
    g.gun->fireButtonDown = true;
    // From a zeroed timer the shot comes on the fifth or sixth frame and the reload by about the
    // twelfth; 15 leaves room for both.
    g.w.Frames(15);  // one interval to the shot, one more to the reload
    EXPECT_EQ(g.ammo->currentAmmo, 0);
    ActionStateManager& a = *g.w.actions;
    EXPECT_EQ(a.currentState(), a.Reload.get());
    // Released so that the second reload can't be put down to a held button.
    g.gun->fireButtonDown = false;
    g.w.events->WeaponReloaded();  // nothing spare: still empty
    EXPECT_EQ(g.ammo->currentAmmo, 0);
    EXPECT_EQ(a.currentState(), a.Default.get());
    g.w.Frames(10);
    EXPECT_EQ(a.currentState(), a.Reload.get());
}

TEST(WeaponManager, ContinuousFireAlertsNearbyCharactersOncePerSecond) {
    Gun g;
    HealthManager& npc = g.w.Character("npc", {0, 0, 5});
    auto* alert = npc.gameObject().GetComponent<AlertManager>();
    // Enough rounds that no reload interrupts the 2.5 s of fire.
    g.ammo->currentAmmo = 1000;
    g.gun->bulletsPerShot = 0;
    g.gun->fireButtonDown = true;
    std::vector<int> alertFrames;
    for (int i = 1; i <= 125; ++i) {  // 2.5 s of about 20 shots
        g.w.Frames(1);
        if (alert->isAlert) alertFrames.push_back(i);
        // Cleared after each frame, so an entry in the list means a new alert and not an old flag.
        alert->isAlert = false;
    }
    // At six frames a shot, 125 frames still give 20 shots.
    EXPECT_LE(g.ammo->currentAmmo, 1000 - 20);
    // The first alert waits for a second of game time; then one per second however fast the gun fires.
    ASSERT_EQ(alertFrames.size(), 2u);
    // One second is 50 frames; a third alert would need at least frame 150, past the end of the
    // loop.
    EXPECT_GE(alertFrames[0], 50);
    EXPECT_GE(alertFrames[1] - alertFrames[0], 50);
}

}  // namespace
}  // namespace game
