// The kinds that count pickups or deaths: kill people (cash pickups), kill with the bat (an imposed weapon),
// recover the phone (two groups of enemies, then the last marker).
#include "missions/kill_people_level_manager.h"
#include "missions/kill_with_bat_level_manager.h"
#include "missions/recover_phone_level_manager.h"

#include "objective_world.h"
#include "weapons/weapon_base_class.h"
#include "weapons/weapon_class_manager.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

TEST(KillPeopleLevelManager, EveryPickupCountsOneAndMarkersDoNothing) {
    for (int toCollect : {1, 3}) {
        SCOPED_TRACE(toCollect);
        ObjectiveWorld<KillPeopleLevelManager> w(2, 3);
        w.manager->cashToCollect = toCollect;
        w.Begin();
        EXPECT_EQ(w.Shown(), (std::vector<bool>{true, false}));  // the base's set-up still runs
        w.ReachShown();
        EXPECT_EQ(w.manager->currentDestination, 1);
        EXPECT_EQ(w.manager->currentInstruction, 1);
        for (int i = 1; i < toCollect; ++i) w.bus->OnCashCollected.Raise();
        EXPECT_EQ(w.outcomes.completed, 0);
        w.bus->OnCashCollected.Raise();
        EXPECT_EQ(w.outcomes.completed, 1);
        w.bus->OnCashCollected.Raise();
        EXPECT_EQ(w.manager->currentCash, toCollect);
        EXPECT_EQ(w.outcomes.completed, 1);
    }
}

// A weapon that does nothing when used: the mission only chooses which one is in hand.
struct PlainWeapon : WeaponBaseClass {
    void OnAttackButtonDown() override {}
    void OnAttackButtonUp() override {}
};

// A player with a loadout of plain weapons; the bat is index 2, as in the content.
struct BatWorld : ObjectiveWorld<KillWithBatLevelManager> {
    WeaponClassManager* loadout = nullptr;
    GameObject* button = nullptr;
    BatWorld() : ObjectiveWorld(3, 4) {
        loadout = &player->AddComponent<WeaponClassManager>();
        for (const char* name : {"Pistol", "Rifle", "Bat"}) {
            GameObject& weapon = engine.CreateGameObject(name);
            weapon.SetParent(player);
            weapon.SetActive(false);
            loadout->weapons.emplace_back(&weapon.AddComponent<PlainWeapon>());
        }
        button = &engine.CreateGameObject("Weapons Button");
        manager->weaponsButton = button;
        manager->weaponIndex = 2;
        manager->targetsToKill = 2;
    }
};

TEST(KillWithBatLevelManager, EveryMarkerImposesTheBatAndTheButtonReturnsOnlyAtTheWin) {
    BatWorld w;
    w.Begin();
    EXPECT_TRUE(w.button->activeSelf());
    w.ReachShown();
    EXPECT_EQ(w.loadout->currentWeaponIndex, 2);
    EXPECT_FALSE(w.button->activeSelf());
    EXPECT_EQ(w.Shown(), (std::vector<bool>{false, true, false}));

    // The player takes another weapon somehow (the button is hidden, a key is not): the next marker
    // imposes the bat again.
    w.loadout->ChangeWeapon(0);
    w.button->SetActive(true);
    w.ReachShown();
    EXPECT_EQ(w.loadout->currentWeaponIndex, 2);
    EXPECT_FALSE(w.button->activeSelf());

    w.Kill();
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_FALSE(w.button->activeSelf());
    w.Kill();
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_TRUE(w.button->activeSelf());
    w.Kill();
    w.ReachShown();
    EXPECT_EQ(w.manager->targetsToKill, 0);
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_TRUE(w.button->activeSelf());
}

TEST(KillWithBatLevelManager, AWeaponIndexOutsideTheLoadoutIsReportedAndChangesNothing) {
    BatWorld w;
    w.manager->weaponIndex = 7;
    w.Begin();
    w.ReachShown();
    EXPECT_EQ(w.loadout->currentWeaponIndex, 0);
    EXPECT_EQ(platform::LogCapture::Get().Count("weaponIndex is not in the player's weapon list"), 1u);
    w.Kill(2);
    EXPECT_EQ(w.outcomes.completed, 1);
}

struct PhoneWorld : ObjectiveWorld<RecoverPhoneLevelManager> {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    explicit PhoneWorld(int markerCount) : ObjectiveWorld(markerCount, 4) {
        first = &Group("Group 1", 2);
        second = &Group("Group 2", 2);
        manager->enemiesWave1 = first;
        manager->enemiesWave2 = second;
    }
};

TEST(RecoverPhoneLevelManager, GroupsComeOutAtMarkerOneAndTheSecondKillAndTheLastMarkerWins) {
    PhoneWorld w(3);
    w.PlayerDrives();
    w.Begin();
    w.ReachShown();
    EXPECT_FALSE(w.first->activeSelf());
    w.ReachShown();  // marker 1
    EXPECT_TRUE(w.first->activeSelf());
    EXPECT_FALSE(w.cars->inCar);
    w.Kill();
    EXPECT_FALSE(w.second->activeSelf());
    w.Kill();
    EXPECT_TRUE(w.second->activeSelf());
    w.Kill(2);  // the kills only bring the second group
    EXPECT_EQ(w.outcomes.completed, 0);
    w.ReachShown();
    EXPECT_EQ(w.outcomes.completed, 1);
    w.ReachShown();
    w.Kill();
    EXPECT_EQ(w.outcomes.completed, 1);
    EXPECT_EQ(w.manager->enemiesKilled, 4);
}

TEST(RecoverPhoneLevelManager, WithTwoMarkersTheFirstGroupComesOutAndTheLevelIsWonInOneStep) {
    PhoneWorld w(2);
    w.Begin();
    w.ReachShown();
    w.ReachShown();
    EXPECT_TRUE(w.first->activeSelf());
    EXPECT_EQ(w.outcomes.completed, 1);
}

TEST(RecoverPhoneLevelManager, ALevelWithoutMarkersIsReportedAndNoReachWinsIt) {
    PhoneWorld w(0);
    w.Begin();
    for (int i = 0; i < 3; ++i) w.ReachShown();
    EXPECT_EQ(w.outcomes.completed, 0);
    EXPECT_EQ(
        platform::LogCapture::Get().Count("RecoverPhoneLevelManager on Level: the level has no destinations"),
        1u);
}

}  // namespace
}  // namespace game::missions_test
