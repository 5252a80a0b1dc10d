/*
 * Checks how the loadout hands a weapon to the character: ChangeWeapon leaves the chosen weapon
 * active and brings the action machine, arm rig, animator layers and shoot button listeners in
 * line with it. A fresh LoadoutWorld has weapon 0, a gun, in hand, and weapon 1 is the bat. Frames
 * runs the per-frame work on top of that, such as easing the rig weight. The last case builds no
 * such world and checks the references inside the Player template.
 */
#include "loadout_world.h"

#include "platform/anim/aim_constraint.h"
#include "platform/anim/humanoid_poser.h"
#include "platform/anim/rig.h"
#include "platform/anim/two_bone_ik_constraint.h"
#include "platform/log/log_capture.h"
#include "platform/scene/template.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using test::Kind;
using test::LoadoutOptions;
using test::LoadoutWorld;

TEST(WeaponClassManager, OnlyTheFirstWeaponIsActiveAndSetsTheCharacterUpForAGun) {
    LoadoutWorld w;
    EXPECT_TRUE(w.weapons[0]->gameObject().activeSelf());
    EXPECT_FALSE(w.weapons[1]->gameObject().activeSelf());
    EXPECT_FALSE(w.weapons[2]->gameObject().activeSelf());
    EXPECT_EQ(w.loadout->currentWeapon.get(), w.weapons[0]);
    EXPECT_EQ(w.actions->currentWeapon.get(), w.weapons[0]);
    EXPECT_EQ(w.loadout->currentWeaponIndex, 0);
    auto* gun = w.Weapon<WeaponManager>(0);
    // The left hand's target and hint belong to the gun itself, so they have to be handed over
    // along with the weapon.
    EXPECT_EQ(w.lHandIK->target.get(), gun->leftHandTarget.get());
    EXPECT_EQ(w.lHandIK->hint.get(), gun->leftHandHint.get());
    EXPECT_EQ(w.actions->ammo.get(), gun->gameObject().GetComponent<WeaponAmmo>());
    EXPECT_EQ(gun->recoil->recoilFollowPos.get(), w.recoilMarker);
    w.Frames(3);
    EXPECT_EQ(w.rig->weight, 1.0f);  // the easing leaves a full rig alone
    // The gun's own listener and, from the first frame, the action machine's.
    EXPECT_EQ(w.bus->OnShootButtonDown.listenerCount(), 2u);
    EXPECT_EQ(w.bus->OnShootButtonUp.listenerCount(), 1u);
}

TEST(WeaponClassManager, LayersAndRigFollowTheKindOfWeaponInHand) {
    LoadoutWorld w({.controller = true});
    w.Frames(1);
    EXPECT_EQ(w.animator->GetLayerWeight(1), 1.0f);
    // Raised by hand so that the 0 read below can only come from the weapon change.
    w.animator->SetLayerWeight(2, 1);
    w.loadout->ChangeWeapon(1);  // the bat
    EXPECT_EQ(w.rig->weight, 0.0f);
    EXPECT_EQ(w.animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(w.animator->GetLayerWeight(2), 0.0f);
    EXPECT_EQ(w.actions->currentWeapon.get(), w.weapons[1]);
    // The last gun's magazine stays the action machine's.
    EXPECT_EQ(w.actions->ammo.get(), w.weapons[0]->gameObject().GetComponent<WeaponAmmo>());
    EXPECT_FALSE(w.weapons[0]->gameObject().activeSelf());
    EXPECT_TRUE(w.weapons[1]->gameObject().activeSelf());
}

TEST(WeaponClassManager, ChangingToTheSameIndexTakesTheWeaponAgainAndItHearsTheButtonOnce) {
    LoadoutWorld w;
    w.Frames(1);
    w.loadout->ChangeWeapon(1);
    w.animator->SetLayerWeight(2, 1);
    // With the reference cleared, the next call has to take the weapon again in full; returning
    // early because the index is unchanged would leave this null.
    w.loadout->currentWeapon.reset();
    w.loadout->ChangeWeapon(1);
    EXPECT_EQ(w.loadout->currentWeapon.get(), w.weapons[1]);
    EXPECT_TRUE(w.weapons[1]->gameObject().activeSelf());
    // Taking the bat twice without dropping its first subscription would make this 3.
    EXPECT_EQ(w.bus->OnShootButtonDown.listenerCount(), 2u);  // the bat once, the action machine once
    EXPECT_EQ(w.bus->OnShootButtonUp.listenerCount(), 1u);
}

TEST(WeaponClassManager, AnIndexOutsideTheLoadoutIsReportedOnceAndChangesNothing) {
    LoadoutWorld w;
    w.Frames(1);
    // The capture is shared by the whole process, so messages from earlier tests have to go before
    // counting.
    platform::LogCapture::Get().Clear();
    // Valid indexes are 0 to 2: 3 is just past the end and -1 just below the start. The two calls
    // together leave a single report.
    w.loadout->ChangeWeapon(3);
    w.loadout->ChangeWeapon(-1);
    EXPECT_EQ(platform::LogCapture::Get().Count("is not in its 3 weapons"), 1u);
    EXPECT_EQ(w.loadout->currentWeaponIndex, 0);
    EXPECT_TRUE(w.weapons[0]->gameObject().activeSelf());
}

TEST(WeaponClassManager, TheRigEasesBackAfterDeathWithAGunButNotWithTheBat) {
    LoadoutWorld w;
    w.Frames(1);
    w.health->TakeDamage(1000);
    ASSERT_TRUE(w.health->isDead);
    // Death drops the weight at once, before another frame runs.
    EXPECT_EQ(w.rig->weight, 0.0f);
    w.Frames(1, 0.05);
    // With a gun the weight heads for 1, and a 0.05 s frame covers half of what is left: 0 to 0.5,
    // then 0.5 to 0.75.
    EXPECT_FLOAT_EQ(w.rig->weight, 0.5f);
    w.Frames(1, 0.05);
    EXPECT_FLOAT_EQ(w.rig->weight, 0.75f);
    w.rig->weight = 0.995f;
    w.Frames(1, 0.05);
    // Compared exactly, since one more half step would give 0.9975.
    EXPECT_EQ(w.rig->weight, 0.995f);  // close enough to full: left alone

    w.loadout->ChangeWeapon(1);
    // Set by hand because changing to the bat has already put the weight at 0. The same half step
    // now heads for 0, so 0.5 becomes 0.25.
    w.rig->weight = 0.5f;
    w.Frames(1, 0.05);
    EXPECT_FLOAT_EQ(w.rig->weight, 0.25f);
    w.rig->weight = 0.005f;
    w.Frames(1, 0.05);
    // Another half step would give 0.0025, so the easing also stops just short of 0.
    EXPECT_EQ(w.rig->weight, 0.005f);
}

TEST(WeaponClassManager, AWeaponKeepsTheLoadoutItFoundFirst) {
    LoadoutWorld w;
    w.Frames(1);
    WeaponBaseClass* bat = w.weapons[1];
    w.loadout->ChangeWeapon(1);
    ASSERT_EQ(bat->weaponClass.get(), w.loadout);
    // Switching away deactivates the bat, which makes the SetActive below a real activation.
    w.loadout->ChangeWeapon(0);
    bat->gameObject().SetParent(nullptr, true);  // moved out from under the player
    bat->gameObject().SetActive(true);
    EXPECT_EQ(bat->weaponClass.get(), w.loadout);
    // ChangeWeapon was not called for this: the bat, once activated, made itself current through
    // the loadout it had kept, with no player above it to search.
    EXPECT_EQ(w.loadout->currentWeapon.get(), bat);
}

// The player's body is drawn from the arm rig the loadout drives: the template must hand the rig and its two
// constraints to the poser (they sit beside the body's model, where the poser would not find them itself).
TEST(WeaponClassManager, ThePlayerTemplateDrawsItsArmsFromTheRigTheLoadoutDrives) {
    platform::Engine engine;
    platform::GameObject* player = platform::Instantiate(platform::LoadTemplate("Player"));
    ASSERT_NE(player, nullptr);
    const platform::Transform* rigTransform = player->transform().Find("Arm Rig");
    ASSERT_NE(rigTransform, nullptr);
    const platform::GameObject* rigObject = &rigTransform->gameObject();
    const auto* poser = player->GetComponentInChildren<platform::HumanoidPoser>();
    ASSERT_NE(poser, nullptr);
    EXPECT_EQ(poser->rig.get(), rigObject->GetComponent<platform::Rig>());
    EXPECT_EQ(poser->aimConstraint.get(), rigObject->GetComponent<platform::AimConstraint>());
    EXPECT_EQ(poser->leftHandIK.get(), rigObject->GetComponent<platform::TwoBoneIKConstraint>());
    // The comparisons above would also pass with null on both sides; this rules that out for the
    // rig.
    EXPECT_NE(poser->rig.get(), nullptr);
}

}  // namespace
}  // namespace game
