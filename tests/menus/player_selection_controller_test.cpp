#include "menus/player_selection_controller.h"
#include "support/menu_world.h"

#include "core/rewarded_ads.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_image.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using testing_support::MenuWorld;

bool Logged(const std::string& text) {
    for (const auto& line : platform::LogCapture::Get().TakeNew()) {
        if (line.text == text) return true;
    }
    return false;
}

TEST(PlayerSelectionController, FreshInstallOwnsAndShowsCharacterZero) {
    MenuWorld w;
    w.Frames(1);
    EXPECT_EQ(w.store.GetInt("PlayerUnlocked0"), 3);
    EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 0);
    EXPECT_EQ(w.selection->currentPlayerIndex, 0);
    EXPECT_EQ(w.ButtonsShown(), "play");
    EXPECT_EQ(w.ActiveModel(), 0);
    EXPECT_TRUE(w.Selected(0));
    EXPECT_FALSE(w.Selected(1));
    EXPECT_EQ(MenuWorld::kCharacters, 5);
    EXPECT_FLOAT_EQ(w.bars[0]->fillAmount(), 0.2f);
}

// Character 0 is owned on every start, whatever the store held.
TEST(PlayerSelectionController, StartMarksCharacterZeroOwnedAndShowsTheSavedChoice) {
    MenuWorld w;
    w.store.SetInt("PlayerUnlocked0", 0);
    w.store.SetInt("PlayerUnlocked3", 3);
    w.store.SetInt("CurrentPlayer", 3);
    w.Frames(1);
    EXPECT_EQ(w.store.GetInt("PlayerUnlocked0"), 3);
    EXPECT_EQ(w.selection->currentPlayerIndex, 3);
    EXPECT_EQ(w.ActiveModel(), 3);
    EXPECT_EQ(w.ButtonsShown(), "play");
    const PlayerSpecs& s = w.selection->playerSpecs[3];
    const float shown[] = {s.health, s.energy, s.power, s.speed};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(w.bars[i]->fillAmount(), shown[i]) << "bar " << i;
}

TEST(PlayerSelectionController, SavedChoiceOutsideTheListFallsBackToCharacterZeroAndIsMended) {
    for (int saved : {5, 12, -1}) {
        MenuWorld w;
        platform::LogCapture::Get().Clear();
        w.store.SetInt("CurrentPlayer", saved);
        w.Frames(3);
        EXPECT_EQ(w.selection->currentPlayerIndex, 0) << saved;
        EXPECT_EQ(w.ActiveModel(), 0) << saved;
        EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 0) << saved;
        int reports = 0;
        for (const auto& line : platform::LogCapture::Get().TakeNew())
            reports += line.text.find("no character " + std::to_string(saved)) != std::string::npos;
        EXPECT_EQ(reports, 1) << saved;
    }
}

// Locked characters 1 and 2 offer the watch-ad button beside buy; 3 and above offer buy only. Selecting a
// locked character leaves "CurrentPlayer" at the last owned choice.
TEST(PlayerSelectionController, SelectingShowsTheButtonsAndPriceOfEachCharacter) {
    MenuWorld w;
    w.store.SetInt("PlayerUnlocked4", 3);
    w.Frames(1);
    struct Case {
        int character;
        std::string buttons;
        std::string price;
        int currentPlayer;
    };
    const Case cases[] = {
        {1, "buy+ad", "500", 0}, {2, "buy+ad", "800", 0},
        {3, "buy", "1200", 0},   {4, "play", "1200", 4},  // owned: the price label is left as it was
        {0, "play", "1200", 0},
    };
    for (const Case& c : cases) {
        w.selection->SelectPlayer(c.character);
        EXPECT_EQ(w.ButtonsShown(), c.buttons) << "character " << c.character;
        EXPECT_EQ(w.PriceShown(), c.price) << "character " << c.character;
        EXPECT_EQ(w.store.GetInt("CurrentPlayer"), c.currentPlayer) << "character " << c.character;
        EXPECT_EQ(w.ActiveModel(), c.character);
        for (int i = 0; i < MenuWorld::kCharacters; ++i) EXPECT_EQ(w.Selected(i), i == c.character);
    }
}

TEST(PlayerSelectionController, SetSkinPutsTheModelBackAtRestOnItsStand) {
    MenuWorld w;
    w.Frames(1);
    w.models[2]->transform().SetLocalPosition({1, 2, 3});
    w.models[2]->transform().SetLocalEulerAngles({0, 90, 0});
    w.selection->SetSkin(2);
    EXPECT_EQ(w.ActiveModel(), 2);
    EXPECT_EQ(w.models[2]->transform().localPosition(), platform::Vector3(0, 0, 0));
    EXPECT_NEAR(w.models[2]->transform().localRotation().w, 1, 1e-6);
}

TEST(PlayerSelectionController, PurchaseNeedsTheWholePriceAndLeavesTheRest) {
    struct Case {
        int cash;
        bool bought;
        int cashAfter;
    };
    for (const Case& c : {Case{500, true, 0}, Case{499, false, 499}, Case{600, true, 100}}) {
        MenuWorld w;
        w.store.SetInt("Cash", c.cash);
        w.Frames(1);
        w.selection->SelectPlayer(1);
        platform::LogCapture::Get().Clear();
        w.selection->BuyPlayer();
        EXPECT_EQ(w.store.GetInt("Cash"), c.cashAfter) << c.cash;
        EXPECT_EQ(w.CoinsShown(), std::to_string(c.cashAfter)) << c.cash;
        if (c.bought) {
            EXPECT_EQ(w.store.GetInt("PlayerUnlocked1"), 3);
            EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 1);
            EXPECT_EQ(w.ButtonsShown(), "play");
        } else {
            EXPECT_TRUE(Logged("no money ")) << c.cash;
            EXPECT_FALSE(w.store.HasKey("PlayerUnlocked1"));
            EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 0);
            EXPECT_EQ(w.ButtonsShown(), "buy+ad");
        }
        // The refusal is answered on screen for two seconds; a purchase shows nothing of the kind.
        EXPECT_EQ(w.notice->activeSelf(), !c.bought) << c.cash;
        w.Frames(99);
        EXPECT_EQ(w.notice->activeSelf(), !c.bought) << c.cash;
        w.Frames(2);
        EXPECT_FALSE(w.notice->activeSelf()) << c.cash;
    }
}

// The unlock and the cash are written in the same frame, so the store commits them in one transaction: a
// reader of the file before the frame's end sees neither, after it both.
TEST(PlayerSelectionController, PurchaseIsOneSavedChange) {
    testing_support::TempDir dir;
    const std::string file = dir.File("prefs.db");
    MenuWorld w;
    auto store = platform::SqlitePrefsStore::Open(file);
    w.engine->SetPrefs(store.get());
    store->SetInt("Cash", 900);
    w.Frames(1);
    w.selection->SelectPlayer(2);
    w.selection->BuyPlayer();
    auto Saved = [&] {
        auto reader = platform::SqlitePrefsStore::Open(file);
        return std::pair{reader->GetInt("Cash").value_or(-1), reader->GetInt("PlayerUnlocked2").value_or(0)};
    };
    EXPECT_EQ(Saved(), (std::pair{900, 0}));
    w.Frames(1);
    EXPECT_EQ(Saved(), (std::pair{100, 3}));
    w.engine->SetPrefs(nullptr);
}

TEST(PlayerSelectionController, RewardedResultUnlocksOnlyWhenGranted) {
    MenuWorld w;
    w.store.SetInt("Cash", 70);
    w.Frames(1);
    w.selection->SelectPlayer(2);
    w.selection->WatchAdResult(false);
    EXPECT_FALSE(w.store.HasKey("PlayerUnlocked2"));
    EXPECT_EQ(w.ButtonsShown(), "buy+ad");
    w.selection->WatchAdResult(true);
    EXPECT_EQ(w.store.GetInt("PlayerUnlocked2"), 3);
    EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 2);
    EXPECT_EQ(w.store.GetInt("Cash"), 70);
    EXPECT_EQ(w.ButtonsShown(), "play");
}

// Stands in for the services' rewarded ads: requests wait until the test hands out their results.
class FakeRewardedAds {
  public:
    FakeRewardedAds() : previous_(RewardedAds::Installed()) {
        pending.clear();
        RewardedAds::Install(&Request);
    }
    ~FakeRewardedAds() {
        RewardedAds::Install(previous_);
        pending.clear();
    }
    // Ends the oldest request.
    static void End(bool rewarded) {
        RewardedAds::ResultCallback result = std::move(pending.front());
        pending.erase(pending.begin());
        result(rewarded);
    }
    static inline std::vector<RewardedAds::ResultCallback> pending;

  private:
    static void Request(RewardedAds::ResultCallback onResult) { pending.push_back(std::move(onResult)); }
    RewardedAds::Handler previous_;
};

TEST(PlayerSelectionController, WatchAdUnlocksOnlyWhenTheAdPlayedToItsReward) {
    FakeRewardedAds ads;
    MenuWorld w;
    w.Frames(1);
    w.selection->SelectPlayer(1);
    w.selection->WatchAd();
    w.selection->WatchAd();  // pressed again while the ad runs
    ASSERT_EQ(ads.pending.size(), 1u);
    ads.End(false);  // closed early, or failed
    EXPECT_FALSE(w.store.HasKey("PlayerUnlocked1"));
    EXPECT_EQ(w.ButtonsShown(), "buy+ad");
    EXPECT_TRUE(w.adNotice->activeSelf());
    w.Frames(101);
    EXPECT_FALSE(w.adNotice->activeSelf()) << "the notice goes after 2 s";

    w.selection->WatchAd();
    ASSERT_EQ(ads.pending.size(), 1u);
    ads.End(true);
    EXPECT_EQ(w.store.GetInt("PlayerUnlocked1"), 3);
    EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 1);
    EXPECT_EQ(w.ButtonsShown(), "play");
    EXPECT_FALSE(w.adNotice->activeSelf());
    w.selection->WatchAd();  // owned now: no button, nothing to ask for
    for (int other : {0, 3, 4}) {
        w.selection->SelectPlayer(other);
        w.selection->WatchAd();
    }
    EXPECT_TRUE(ads.pending.empty());
}

// The reward belongs to the character it was asked for, even when the menu has gone by the time it comes.
TEST(PlayerSelectionController, ARewardAfterTheMenuHasGoneStillUnlocks) {
    FakeRewardedAds ads;
    MenuWorld w;
    w.Frames(1);
    w.selection->SelectPlayer(2);
    w.selection->WatchAd();
    w.selection->LoadGameplayScene();
    w.Frames(1);
    ASSERT_EQ(w.ActiveScene(), "Gameplay");
    ads.End(true);
    EXPECT_EQ(w.store.GetInt("PlayerUnlocked2"), 3);
}

// Without the services (the menu started on its own) no ad can play: the player is told at once.
TEST(PlayerSelectionController, WatchAdWithoutTheServicesUnlocksNothingAndSaysSo) {
    MenuWorld w;
    w.Frames(1);
    w.selection->SelectPlayer(1);
    w.selection->WatchAd();
    EXPECT_FALSE(w.store.HasKey("PlayerUnlocked1"));
    EXPECT_TRUE(w.adNotice->activeSelf());
    w.selection->WatchAd();  // and the button still works afterwards
    EXPECT_TRUE(w.adNotice->activeSelf());
}

TEST(PlayerSelectionController, PlayLoadsGameplayOnlyWithAnOwnedCharacter) {
    MenuWorld w;
    w.Frames(1);
    w.selection->SelectPlayer(3);
    platform::LogCapture::Get().Clear();
    w.selection->LoadGameplay();
    EXPECT_TRUE(Logged("Locked"));
    w.Frames(2);
    EXPECT_NE(w.ActiveScene(), "Gameplay");
    EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 0);

    w.store.SetInt("PlayerUnlocked3", 3);
    w.selection->LoadGameplay();
    EXPECT_EQ(w.store.GetInt("CurrentPlayer"), 3);
    w.Frames(1);
    EXPECT_EQ(w.ActiveScene(), "Gameplay");
}

// Every press a player makes answers with one "Click"; a purchase clicks twice (the purchase, then the
// reselection); the model alone is silent.
TEST(PlayerSelectionController, ClicksOncePerPressAndTwicePerPurchase) {
    MenuWorld w;
    w.store.SetInt("Cash", 2000);
    w.Frames(1);
    EXPECT_EQ(w.Clicks(), 2u);  // the menu's first panel and the selection's start
    struct Step {
        const char* what;
        std::function<void()> press;
        size_t clicks;
    };
    const Step steps[] = {
        {"select", [&] { w.selection->SelectPlayer(1); }, 1},
        {"buy", [&] { w.selection->BuyPlayer(); }, 2},
        {"buy refused", [&] { w.selection->SelectPlayer(4), w.selection->BuyPlayer(); }, 2},
        {"set skin", [&] { w.selection->SetSkin(2); }, 0},
        {"watch ad", [&] { w.selection->WatchAd(); }, 1},
        {"play locked", [&] { w.selection->LoadGameplay(); }, 1},
    };
    for (const Step& s : steps) {
        const size_t before = w.Clicks();
        s.press();
        EXPECT_EQ(w.Clicks() - before, s.clicks) << s.what;
    }
}

TEST(PlayerSelectionController, RefusesListsThatDoNotMatchTheCharacterCount) {
    MenuWorld w;
    std::vector<std::string> errors;
    EXPECT_TRUE(w.selection->Validate(errors)) << testing::PrintToString(errors);
    w.selection->playerPrices.pop_back();
    w.selection->playerSpecsFillBars.pop_back();
    EXPECT_FALSE(w.selection->Validate(errors));
    EXPECT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
    // Used anyway (a menu built in code), the missing entry is refused instead of read past the list.
    w.Frames(1);
    w.selection->SelectPlayer(4);
    EXPECT_EQ(w.selection->currentPlayerIndex, 0);
    EXPECT_EQ(w.ActiveModel(), 0);
}

}  // namespace
}  // namespace game
