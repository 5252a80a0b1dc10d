#include "menus/main_menu_controller_stack.h"
#include "support/menu_world.h"

#include "platform/scene/game_object.h"
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::MenuWorld;
using Panels = std::vector<int>;

TEST(MainMenuControllerStack, FirstFrameShowsTheSavedCoinsAndPanelZero) {
    MenuWorld w;
    w.store.SetInt("Cash", 640);
    EXPECT_EQ(w.ActivePanels(), Panels{});
    w.Frames(1);
    EXPECT_EQ(w.CoinsShown(), "640");
    EXPECT_EQ(w.ActivePanels(), Panels{0});
    EXPECT_EQ(MainMenuControllerStack::Instance(), w.menu);
}

// After every step only the top of the stack is active, and the stack holds exactly the panels opened.
TEST(MainMenuControllerStack, OnlyTheTopPanelIsActiveThroughPushesAndPops) {
    MenuWorld w;
    w.Frames(1);
    struct Step {
        int push;  // -1: pop
        Panels active;
        size_t depth;
    };
    const Step steps[] = {
        {3, {3}, 2},  {-1, {0}, 1},  // back from panel 3: panel 0 again, panel 3 inactive
        {1, {1}, 2},  {1, {1}, 3},   // the panel already on top is pushed a second time
        {-1, {1}, 2},                // one back step leaves it shown
        {4, {4}, 3},  {-1, {1}, 2}, {-1, {0}, 1},
    };
    for (const Step& s : steps) {
        if (s.push >= 0)
            w.menu->AddPanelToStackAndLoad(s.push);
        else
            w.menu->RemoveLastPanelFormStack();
        EXPECT_EQ(w.ActivePanels(), s.active) << "after " << (s.push >= 0 ? "push " : "pop ") << s.push;
        EXPECT_EQ(w.menu->panelsStack.size(), s.depth);
        EXPECT_EQ(w.menu->TopPanel(), w.panels[s.active.back()]);
    }
}

TEST(MainMenuControllerStack, PoppingTheLastPanelKeepsTheHomePanelShown) {
    MenuWorld w;
    w.Frames(1);
    w.menu->RemoveLastPanelFormStack();
    w.menu->RemoveLastPanelFormStack();
    EXPECT_EQ(w.ActivePanels(), Panels{0});
    ASSERT_EQ(w.menu->panelsStack.size(), 1u);
    // Even a stack emptied from outside comes back to the home panel instead of showing nothing.
    w.menu->panelsStack.clear();
    w.menu->RemoveLastPanelFormStack();
    EXPECT_EQ(w.ActivePanels(), Panels{0});
    EXPECT_EQ(w.menu->panelsStack.size(), 1u);
}

TEST(MainMenuControllerStack, PanelIndexesOutsideTheListChangeNothing) {
    MenuWorld w;
    w.Frames(1);
    w.menu->AddPanelToStackAndLoad(9);
    w.menu->AddPanelToStackAndLoad(-1);
    EXPECT_EQ(w.ActivePanels(), Panels{0});
    EXPECT_EQ(w.menu->panelsStack.size(), 1u);
}

TEST(MainMenuControllerStack, LoadLevelsOrNotOpensPanelTwoOnlyForANonzeroMode) {
    // -1: the key is absent.
    for (auto [mode, shown] : {std::pair{-1, 0}, {0, 0}, {1, 2}, {3, 2}}) {
        MenuWorld w;
        if (mode >= 0) w.store.SetInt("CurrentMode", mode);
        w.Frames(1);
        w.menu->LoadLevelsOrNot();
        EXPECT_EQ(w.ActivePanels(), Panels{shown}) << "CurrentMode " << mode;
    }
}

TEST(MainMenuControllerStack, UpdateCoinsAddsToTheSavedBalanceAndShowsIt) {
    MenuWorld w;
    w.store.SetInt("Cash", 100);
    w.Frames(1);
    for (auto [add, shown] : {std::pair{0, "100"}, {50, "150"}, {-200, "-50"}, {0, "-50"}}) {
        w.menu->UpdateCoins(add);
        EXPECT_EQ(w.CoinsShown(), shown) << "after " << add;
        EXPECT_EQ(std::to_string(*w.store.GetInt("Cash")), shown);
    }
}

TEST(MainMenuControllerStack, AdCoverShowsForTwoGameSeconds) {
    MenuWorld w;
    w.Frames(1);
    w.menu->ShowInterstitial();
    EXPECT_TRUE(w.adCover->activeSelf());
    w.Frames(98);
    EXPECT_TRUE(w.adCover->activeSelf());
    w.Frames(3);
    EXPECT_FALSE(w.adCover->activeSelf());

    // The ad-then-panel variant opens its panel when the cover goes.
    w.menu->CallOperation("StartLoading_Ad", platform::OpArgument{3});
    EXPECT_TRUE(w.adCover->activeSelf());
    EXPECT_EQ(w.ActivePanels(), Panels{0});
    w.Frames(101);
    EXPECT_FALSE(w.adCover->activeSelf());
    EXPECT_EQ(w.ActivePanels(), Panels{3});
}

// loadingSpeed 2 at 50 frames a second: about 100 frames of filling, one more second, then one load.
TEST(MainMenuControllerStack, LoadingBarFillsOverLoadingSpeedThenGameplayLoadsOnce) {
    MenuWorld w;
    w.Frames(1);
    w.menu->CallOperation("StartLoading", {});
    w.menu->CallOperation("StartLoading", {});  // a second tap while loading
    EXPECT_EQ(w.ActivePanels(), Panels{8});
    EXPECT_EQ(w.menu->panelsStack.size(), 2u);
    float highest = 0;
    int framesInMenu = 0;
    while (w.ActiveScene() != "Gameplay" && framesInMenu < 400) {
        const float before = w.loadingBar->value();
        EXPECT_GE(before, highest - 1e-6f);  // the bar never goes back
        highest = before;
        if (framesInMenu == 50) {
            EXPECT_NEAR(before, 0.5f, 0.02f);
        }
        w.Frames(1);
        ++framesInMenu;
    }
    EXPECT_NEAR(framesInMenu, 150, 2);
    EXPECT_GT(highest, 0.97f);
    EXPECT_LT(highest, 1.0f);  // rests just under full: the last value of the filling loop
    EXPECT_EQ(w.ActiveScene(), "Gameplay");
}

TEST(MainMenuControllerStack, NoLoadingTimeLeavesTheBarEmptyAndLoadsAfterOneSecond) {
    MenuWorld w;
    w.menu->loadingSpeed = 0;
    w.Frames(1);
    w.menu->CallOperation("StartLoading", {});
    w.Frames(48);
    EXPECT_NE(w.ActiveScene(), "Gameplay");
    EXPECT_EQ(w.loadingBar->value(), 0);
    w.Frames(4);
    EXPECT_EQ(w.ActiveScene(), "Gameplay");
}

TEST(MainMenuControllerStack, RefusesContentWithoutItsFirstPanel) {
    MenuWorld w;
    std::vector<std::string> errors;
    EXPECT_TRUE(w.menu->Validate(errors));
    w.menu->panels.clear();
    EXPECT_FALSE(w.menu->Validate(errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("panels"), std::string::npos);
}

}  // namespace
}  // namespace game
