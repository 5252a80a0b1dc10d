/*
 * Drives the machine that decides what the character's hands are doing (default, attack, swap or
 * reload), along with the grenade thrower that depends on it. Each test builds a loadout world and
 * runs one frame so that the default state is entered and listening. It then raises bus events,
 * presses keys or calls the animation events by hand, and reads back the state, the arm weights
 * and the ammunition. Worlds built without a controller have no clips to fire those events, so
 * there only timers or direct calls move things on.
 */
#include "loadout_world.h"

#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "weapons/trajectory_predictor.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using test::Kind;
using test::LoadoutWorld;

// Compares addresses: the machine holds its state objects, so being in a state means that very
// object is the current one.
bool In(const LoadoutWorld& w, const BaseState* state) {
    return w.actions->currentState() == state;
}

TEST(ActionStateManager, StartsInDefaultWithTheArmsOnAndRegistersTheFireListenerOnce) {
    LoadoutWorld w({.weapons = {Kind::Bat, Kind::Pistol}});
    // Pushed off its full value first, so that the 1.0 read after the frame can only come from
    // entering the default state.
    w.rHandAim->weight = 0.3f;
    w.Frames(1);
    ASSERT_TRUE(In(w, w.actions->Default.get()));
    EXPECT_EQ(w.rHandAim->weight, 1.0f);
    EXPECT_EQ(w.lHandIK->weight, 1.0f);
    const size_t afterFirstEntry = w.bus->OnShootButtonDown.listenerCount();  // bat + default state
    EXPECT_EQ(afterFirstEntry, 2u);
    EXPECT_EQ(w.bus->OnReloadWeapon.listenerCount(), 1u);
    EXPECT_EQ(w.bus->OnSwapWeapon.listenerCount(), 1u);
    w.Press();  // the bat: attack
    ASSERT_TRUE(In(w, w.actions->Attack.get()));
    // Swap and reload are listened for only in the default state, so a request made during an
    // attack goes unheard. The fire listener stays, which is what lets a second press reach the
    // bat in the middle of a stroke.
    EXPECT_EQ(w.bus->OnReloadWeapon.listenerCount(), 0u);
    EXPECT_EQ(w.bus->OnSwapWeapon.listenerCount(), 0u);
    EXPECT_EQ(w.bus->OnShootButtonDown.listenerCount(), afterFirstEntry);  // never withdrawn
    w.events->MeleeAttackComplete();
    ASSERT_TRUE(In(w, w.actions->Default.get()));
    EXPECT_EQ(w.bus->OnShootButtonDown.listenerCount(), afterFirstEntry);  // nor added again
}

TEST(ActionStateManager, FireWithTheBatReentersAttackAndWithAGunNeverChangesTheState) {
    LoadoutWorld w({.weapons = {Kind::Bat, Kind::Pistol}, .controller = true});
    w.Frames(1);
    w.Press();
    ASSERT_TRUE(In(w, w.actions->Attack.get()));
    EXPECT_EQ(w.rHandAim->weight, 0.0f);
    EXPECT_EQ(w.lHandIK->weight, 0.0f);
    // Cleared so that finding it set again below proves the second press entered the attack anew,
    // not that the first trigger was still waiting.
    w.animator->ResetTrigger("MeleeAttack");
    w.Press();  // again during the stroke
    EXPECT_TRUE(In(w, w.actions->Attack.get()));
    EXPECT_TRUE(w.animator->GetBool("MeleeAttack"));

    LoadoutWorld g;
    g.Frames(1);
    g.Press();
    EXPECT_TRUE(In(g, g.actions->Default.get()));
}

TEST(ActionStateManager, ASwapToTheSameIndexIsIgnoredAndASwapEndsAfterMoreThanOneAndAHalfSeconds) {
    LoadoutWorld w;  // no controller: no clip ends the swap
    w.Frames(1);
    w.bus->OnSwapWeapon.Raise(0);
    EXPECT_TRUE(In(w, w.actions->Default.get()));
    w.bus->OnSwapWeapon.Raise(2);
    ASSERT_TRUE(In(w, w.actions->Swap.get()));
    EXPECT_EQ(w.actions->Default->nextWeaponIndex, 2);
    // Steps of 0.5 add up exactly in binary, so the timer stands at precisely 1.5 here and the
    // strict comparison is really tested. The fourth step takes it to 2.0 and ends the swap.
    w.Frames(3, 0.5);
    EXPECT_TRUE(In(w, w.actions->Swap.get())) << "1.5 s is not more than 1.5 s";
    w.Frames(1, 0.5);
    EXPECT_TRUE(In(w, w.actions->Default.get()));
    EXPECT_EQ(w.loadout->currentWeaponIndex, 0);  // the clip's put-away never came
}

// The shipped clip's timeline: the old weapon goes at 0.4 s, the new one is in hand from then on, and the
// hands are free at the pull-out (0.9 s), long before the 1.5 s give-up; a second swap is heard at once.
TEST(ActionStateManager, TheSwapClipPutsTheOldWeaponAwayAndFreesTheHandsAtThePullOut) {
    LoadoutWorld w({.controller = true});
    w.Frames(1);
    // Raised beforehand so that the swap has something to bring down to zero.
    w.animator->SetLayerWeight(2, 1);
    w.bus->OnSwapWeapon.Raise(1);
    EXPECT_EQ(w.animator->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(w.animator->GetLayerWeight(2), 0.0f);
    EXPECT_EQ(w.rHandAim->weight, 0.0f);
    // Each step stops just before or just after an event of the clip: 0.38 s and 0.42 s lie round
    // the change of weapon at 0.4 s, 0.88 s and 0.92 s round the pull-out at 0.9 s.
    struct Step {
        int frames;  // of 0.02 s
        int weaponInHand;
        bool swapping;
    } timeline[] = {{19, 0, true}, {2, 1, true}, {23, 1, true}, {2, 1, false}};
    int elapsed = 0;
    for (const Step& s : timeline) {
        w.Frames(s.frames);
        elapsed += s.frames;
        EXPECT_EQ(w.loadout->currentWeaponIndex, s.weaponInHand) << elapsed * 0.02 << " s";
        EXPECT_EQ(w.actions->currentWeapon.get(), w.weapons[s.weaponInHand]) << elapsed * 0.02 << " s";
        EXPECT_EQ(In(w, w.actions->Swap.get()), s.swapping) << elapsed * 0.02 << " s";
    }
    EXPECT_TRUE(In(w, w.actions->Default.get()));
    // After a swap the arm weight climbs back over some frames, so it is given 0.3 s and tested
    // against 0.9, not 1.
    w.Frames(15);
    EXPECT_GT(w.rHandAim->weight, 0.9f);  // eased back towards full
    w.bus->OnSwapWeapon.Raise(0);
    EXPECT_TRUE(In(w, w.actions->Swap.get())) << "the next swap is heard as soon as the hands are free";
}

TEST(ActionStateManager, ReloadRequestsAreGatedByTheLastGunsMagazine) {
    LoadoutWorld w;
    w.Frames(1);
    auto* ammo = w.weapons[0]->gameObject().GetComponent<WeaponAmmo>();
    w.bus->OnReloadWeapon.Raise();
    EXPECT_TRUE(In(w, w.actions->Default.get())) << "full magazine";
    ammo->currentAmmo = 5;
    w.loadout->ChangeWeapon(1);  // the bat: the pistol's magazine is still the one tested
    w.bus->OnReloadWeapon.Raise();
    ASSERT_TRUE(In(w, w.actions->Reload.get()));
    EXPECT_EQ(w.rHandAim->weight, 0.0f);
    // Stands in for the end of the reload clip, which refills the magazine from 5 to 12 and
    // returns the machine to default. Without that return the next request would not be heard at
    // all, and the check for spare cartridges would prove nothing.
    w.events->WeaponReloaded();
    EXPECT_EQ(ammo->currentAmmo, 12);
    EXPECT_TRUE(In(w, w.actions->Default.get()));
    ammo->currentAmmo = 5;
    ammo->extraAmmo = 0;
    w.bus->OnReloadWeapon.Raise();
    EXPECT_TRUE(In(w, w.actions->Default.get())) << "no spare cartridges";

    // With only a bat there has never been a gun whose magazine could be tested, so the request
    // must be turned down without one.
    LoadoutWorld b({.weapons = {Kind::Bat}});
    b.Frames(1);
    b.bus->OnReloadWeapon.Raise();
    EXPECT_TRUE(In(b, b.actions->Default.get())) << "no gun taken yet";
}

TEST(ActionStateManager, TheRKeyAsksForAReloadAndRefillsAtOnce) {
    LoadoutWorld w;
    w.Frames(1);
    auto* ammo = w.weapons[0]->gameObject().GetComponent<WeaponAmmo>();
    ammo->currentAmmo = 3;
    w.input().PressKey(platform::Key::R);
    w.Frames(1);
    EXPECT_TRUE(In(w, w.actions->Reload.get()));
    // Full within the frame of the key press, with no WeaponReloaded call: nine cartridges go in,
    // 3 to 12, and 15 stay spare.
    EXPECT_EQ(ammo->currentAmmo, 12);
    EXPECT_EQ(ammo->extraAmmo, 15);
}

TEST(ActionStateManager, DeathFreezesTheStepButTheListenersStillAnswer) {
    LoadoutWorld w;
    w.Frames(1);
    w.health->TakeDamage(1000);
    w.bus->OnSwapWeapon.Raise(1);
    ASSERT_TRUE(In(w, w.actions->Swap.get()));
    // Two seconds, well past the 1.5 s at which a living character's swap would have ended.
    w.Frames(100);
    EXPECT_TRUE(In(w, w.actions->Swap.get())) << "a swap begun after death never ends by its timer";
}

TEST(ActionStateManager, TheReloadClipsSoundsPlayOnTheGunsSource) {
    LoadoutWorld w;
    w.Frames(1);
    auto* source = w.weapons[0]->gameObject().GetComponent<platform::AudioSource>();
    auto* ammo = w.weapons[0]->gameObject().GetComponent<WeaponAmmo>();
    ammo->magOutSound = platform::AssetRef<platform::AudioClip>(
        platform::AudioClip::Make("Mag", 1, std::vector<float>(100, 0.1f)), "Mag");
    // One clip serves for all three sounds, so the count shows that each event plays something on
    // the gun's source, not which sound it was.
    ammo->maginSound = ammo->magOutSound;
    ammo->releaseSlideSound = ammo->magOutSound;
    const int before = source->oneShotCount();
    w.events->MagOut();
    w.events->MagIn();
    w.events->ReleaseSlide();
    EXPECT_EQ(source->oneShotCount(), before + 3);
}

TEST(GrenadeSpawner, AGrenadeTakenBySwapDrawsTheArcButTheStartingOneDoesNot) {
    LoadoutWorld w({.weapons = {Kind::Grenade, Kind::Pistol}});
    w.Frames(1);
    auto* grenade = w.Weapon<GrenadeSpawner>(0);
    auto* thrower = grenade->projectile.get();
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(grenade->currentGrenade.get(), nullptr);
    w.Press();  // the grenade registered before the action machine: it finds default
    EXPECT_TRUE(In(w, w.actions->Attack.get()));
    EXPECT_TRUE(grenade->canThrow);
    EXPECT_FALSE(thrower->drawProjection);
    // Brings the machine back to default, without which the swaps below would not be heard.
    w.events->GrenadeThrowEnd();

    w.SwapTo(1);
    w.SwapTo(0);
    w.Press();
    EXPECT_TRUE(In(w, w.actions->Attack.get()));
    EXPECT_TRUE(thrower->drawProjection);
    w.Release();
    EXPECT_FALSE(thrower->drawProjection);
    // Letting go only starts the throw; it stays open until the clip's end event, which is not
    // called here.
    EXPECT_FALSE(grenade->lastThrowEnded);
}

TEST(GrenadeSpawner, TheThrowEventLaunchesTheGrenadeInHandAndTheGKeyThenDoesNothing) {
    LoadoutWorld w({.weapons = {Kind::Grenade}});
    w.Frames(1);
    auto* grenade = w.Weapon<GrenadeSpawner>(0);
    platform::Rigidbody* held = grenade->currentGrenade.get();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isKinematic);
    w.Press();
    w.Release();
    const int sounds = w.gameplaySoundsPlayed();
    w.events->ThrowGrenade();
    EXPECT_EQ(w.gameplaySoundsPlayed(), sounds + 1);  // "Grenade Pin"
    EXPECT_FALSE(held->isKinematic);
    // Loose from the hand and no longer kinematic, the grenade now moves by physics alone.
    EXPECT_EQ(held->gameObject().parent(), nullptr);
    EXPECT_EQ(grenade->currentGrenade.get(), nullptr);
    // Someone put the thrown grenade back into the thrower: the spawner no longer holds it, so G ignores it.
    grenade->projectile->objectToThrow = held;
    // Taken before the key press to compare with afterwards. Gravity changes only the height, so a
    // jump in z would mean a second launch.
    const platform::Vector3 v = held->velocity();
    w.input().PressKey(platform::Key::G);
    w.Frames(1);
    EXPECT_NEAR(held->velocity().z, v.z, 0.5f);
    // A second after the release the next grenade is in hand; a press during the throw was ignored.
    w.Press();
    EXPECT_FALSE(grenade->canThrow);
    // Fifty frames of 0.02 s make one second, and the frame run for the G key carries it just past
    // the wait.
    w.Frames(50);
    EXPECT_NE(grenade->currentGrenade.get(), nullptr);
    EXPECT_NE(grenade->currentGrenade.get(), held);
}

}  // namespace
}  // namespace game
