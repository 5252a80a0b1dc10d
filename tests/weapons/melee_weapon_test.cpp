/*
 * Tests the bat's stroke through NPC health and the count of gameplay sounds. Most strokes are
 * made by calling the clip event MeleeAttack directly; the last test lets the controller's clip
 * deliver it. Targets are placed first and a frame is run before the stroke.
 */
#include "loadout_world.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using test::Kind;
using test::LoadoutWorld;

// The bat in hand and the camera at (0, 1.6, -2) looking along +z.
struct Bat {
    LoadoutWorld w;
    MeleeWeapon* bat = nullptr;
    explicit Bat(int screenWidth = 1920) : w({.weapons = {Kind::Bat, Kind::Pistol}}) {
        w.engine.SetScreenSize(screenWidth, 1080);
        bat = w.Weapon<MeleeWeapon>(0);
        // The bat takes the screen centre in this frame and keeps it, so the screen size has to be
        // set before.
        w.Frames(1);
    }
};

TEST(MeleeWeapon, TheScreenCentreIsTakenInWholePixelsOnce) {
    Bat b(801);
    // Half of 801 is 400.5, cut to 400; a centre taken again after the resize would be 500.
    EXPECT_EQ(b.bat->screenCentre.x, 400.0f);
    EXPECT_EQ(b.bat->screenCentre.y, 540.0f);
    b.w.engine.SetScreenSize(1000, 500);
    b.w.Frames(1);
    EXPECT_EQ(b.bat->screenCentre.x, 400.0f);
}

TEST(MeleeWeapon, TheStrokeDamagesTheFirstCharacterInReachAndPlaysTheHit) {
    Bat b;
    // The camera is at z = -2, so this character stands 2.3 m ahead of it, inside the reach of 3.
    HealthManager& npc = b.w.Character("npc", {0, 0, 0.3f});
    b.w.Frames(1);
    const int sounds = b.w.gameplaySoundsPlayed();
    b.w.events->MeleeAttack();
    EXPECT_EQ(npc.health, 50);
    EXPECT_EQ(b.w.gameplaySoundsPlayed(), sounds + 2);  // "Bat Swing" and "Bat Hit"
}

TEST(MeleeWeapon, AWallPlaysTheHit) {
    Bat b;
    b.w.Wall({0, 1.6f, 0}, {4, 4, 0.2f});
    b.w.Frames(1);
    const int sounds = b.w.gameplaySoundsPlayed();
    b.w.events->MeleeAttack();
    EXPECT_EQ(b.w.gameplaySoundsPlayed(), sounds + 2);
}

TEST(MeleeWeapon, NothingInReachPlaysOnlyTheSwing) {
    Bat far;
    HealthManager& npc = far.w.Character("npc", {0, 0, 4});  // beyond the 3 m reach from the camera
    far.w.Frames(1);
    const int sounds = far.w.gameplaySoundsPlayed();
    far.w.events->MeleeAttack();
    EXPECT_EQ(far.w.gameplaySoundsPlayed(), sounds + 1);
    EXPECT_EQ(npc.health, 100);
}

TEST(MeleeWeapon, APressRaisesTheActionLayerAndTheSwingDealsDamageAtItsHitFrame) {
    LoadoutWorld w({.weapons = {Kind::Bat}, .controller = true});
    HealthManager& npc = w.Character("npc", {0, 0, 0.3f});
    w.Frames(1);
    w.Press();
    EXPECT_EQ(w.animator->GetLayerWeight(2), 1.0f);
    w.Frames(10);  // 0.2 s: before the hit frame
    EXPECT_EQ(npc.health, 100);
    w.Frames(10);
    EXPECT_EQ(npc.health, 50);
    EXPECT_EQ(w.actions->currentState(), w.actions->Attack.get());
    // By now 45 frames, or 0.9 s, have passed since the press.
    w.Frames(25);  // the stroke's end event
    EXPECT_EQ(w.actions->currentState(), w.actions->Default.get());
    EXPECT_EQ(w.animator->GetLayerWeight(2), 0.0f);
    EXPECT_EQ(npc.health, 50) << "one hit per swing";
}

}  // namespace
}  // namespace game
