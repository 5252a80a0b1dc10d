/*
 * Runs the character screen, where any character can be viewed but only an owned one can be saved
 * as the choice and played. Ownership, cash and the saved choice live in the preference store,
 * while currentPlayerIndex is merely the character on view and may be locked. Buying and a
 * rewarded ad both write ownership first and then call SelectPlayer, which redraws the buttons,
 * price, statuses, stat bars and skin from the store. The lists run in parallel, one entry per
 * character, so IsCharacter vets an index before they are read with it.
 */
#include "menus/player_selection_controller.h"

#include "core/pref_keys.h"
#include "core/rewarded_ads.h"
#include "core/scene_names.h"
#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "menus/data_controller.h"
#include "menus/main_menu_controller_stack.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

void PlayClick() {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayUISound(sound_names::kClick);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->SetActive(active);
}

void SetText(const platform::Ref<platform::Text>& label, const std::string& value) {
    if (platform::Text* text = label.get()) text->text.assign(value.begin(), value.end());
}

constexpr const char* kOwnedLabel = "OWNED";

}  // namespace

PlayerSelectionController* PlayerSelectionController::Instance() {
    if (!instance_.TryGet()) {
        if (platform::Engine* engine = platform::Engine::TryCurrent())
            instance_.Overwrite(engine->FindObjectOfType<PlayerSelectionController>());
    }
    return instance_.Get();
}

// Any stored value other than kPlayerOwned means locked.
bool PlayerSelectionController::IsOwned(int playerIndex) {
    return platform::Prefs::GetInt(pref_keys::PlayerUnlocked(playerIndex), 0) == pref_keys::kPlayerOwned;
}

bool PlayerSelectionController::IsCharacter(int playerIndex) {
    // Content is checked at load, but a menu put together in code may still list fewer entries somewhere.
    const size_t listed =
        std::min({playerPrices.size(), playerButtons.size(), skins.size(), playerSpecs.size()});
    // The shortest list bounds the index along with totalPlayers: with totalPlayers 5 but 4 skins,
    // index 4 is refused. After a true result the four lists can be indexed, though a button or
    // skin found there may still be null. playerStatusTexts is not covered and needs its own
    // bound.
    if (playerIndex >= 0 && playerIndex < totalPlayers && static_cast<size_t>(playerIndex) < listed)
        return true;
    // Each refused index is logged once, however often it is asked for.
    if (std::find(reportedIndexes_.begin(), reportedIndexes_.end(), playerIndex) == reportedIndexes_.end()) {
        reportedIndexes_.push_back(playerIndex);
        platform::Log::Error("{}: there is no character {} (the menu has {})", gameObject().Path(),
                             playerIndex, totalPlayers);
    }
    return false;
}

void PlayerSelectionController::Start() {
    // Written before any selection, because SelectPlayer saves the choice and shows the play
    // button only for a character it finds owned.
    platform::Prefs::SetInt(pref_keys::PlayerUnlocked(0), pref_keys::kPlayerOwned);
    int saved = DataController::GetCurrentPlayer();
    // A save from a build with more characters (or a damaged value) falls back to the first character,
    // which is always owned, so selecting it also mends the saved choice.
    if (!IsCharacter(saved)) saved = 0;
    SelectPlayer(saved);
    SetSkin(saved);
}

// Selecting a locked character changes the view but not the saved choice: with 0 saved and 3
// locked, pressing 3 shows its skin and price while the store keeps 0.
void PlayerSelectionController::SelectPlayer(int playerIndex) {
    PlayClick();
    if (!IsCharacter(playerIndex)) return;
    // A refusal notice belongs to the character it was about.
    HideNotices();
    const bool owned = IsOwned(playerIndex);
    SetActive(adButton, OffersAd(playerIndex));
    currentPlayerIndex = playerIndex;
    // Every button goes back to the default sprite first, so the earlier selection loses its
    // highlight without having to be remembered.
    for (const auto& button : playerButtons) {
        if (platform::UiImage* image =
                button ? button->gameObject().GetComponent<platform::UiImage>() : nullptr)
            image->sprite = defaultSprite;
    }
    if (platform::Button* button = playerButtons[playerIndex].get()) {
        if (platform::UiImage* image = button->gameObject().GetComponent<platform::UiImage>())
            image->sprite = selectedSprite;
    }
    if (owned) {
        DataController::SetCurrentPlayer(playerIndex);
        SetActive(playButton, true);
        SetActive(buyButton, false);
    } else {
        SetActive(playButton, false);
        SetActive(buyButton, true);
        SetText(priceText, std::to_string(playerPrices[playerIndex]));
    }
    // All the labels are redrawn, not just one, since a purchase or reward arrives here right
    // after changing what is owned.
    RefreshStatusTexts();
    FillSpecs();
    SetSkin(playerIndex);
}

void PlayerSelectionController::RefreshStatusTexts() {
    // The status texts are optional: an empty list makes this loop do nothing, and a short one
    // ends it early.
    for (size_t i = 0; i < playerStatusTexts.size() && i < playerPrices.size(); ++i) {
        const int index = static_cast<int>(i);
        SetText(playerStatusTexts[i], IsOwned(index) ? kOwnedLabel : std::to_string(playerPrices[i]));
    }
}

void PlayerSelectionController::SetSkin(int index) {
    if (!IsCharacter(index)) return;
    for (const auto& skin : skins) SetActive(skin, false);
    if (platform::GameObject* skin = skins[index].get()) {
        skin->SetActive(true);
        // The pose is set again at each showing, so a skin moved or turned earlier starts from the
        // same place.
        skin->transform().SetLocalPosition({0, 0, 0});
        skin->transform().SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
    }
}

void PlayerSelectionController::FillSpecs() {
    if (!IsCharacter(currentPlayerIndex)) return;
    const PlayerSpecs& s = playerSpecs[currentPlayerIndex];
    // The order here must match the order of the bars in playerSpecsFillBars: health, energy,
    // power, speed.
    const float fills[kStatBars] = {s.health, s.energy, s.power, s.speed};
    for (size_t i = 0; i < playerSpecsFillBars.size() && i < kStatBars; ++i) {
        if (platform::UiImage* bar = playerSpecsFillBars[i].get()) bar->SetFillAmount(fills[i]);
    }
}

void PlayerSelectionController::BuyPlayer() {
    PlayClick();
    if (!IsCharacter(currentPlayerIndex)) return;
    const int price = playerPrices[currentPlayerIndex];
    // A balance equal to the price is enough: 500 in cash buys a character priced 500 and leaves
    // 0. Past this check the subtraction below cannot take the balance under zero.
    if (DataController::GetCash() < price) {
        platform::Log::Info("no money ");
        ShowNotice(notEnoughCashNotice);
        return;
    }
    // Both writes land in this frame's one transaction of the store: a crash keeps both or neither.
    platform::Prefs::SetInt(pref_keys::PlayerUnlocked(currentPlayerIndex), pref_keys::kPlayerOwned);
    platform::Prefs::SetInt(pref_keys::kCash, platform::Prefs::GetInt(pref_keys::kCash, 0) - price);
    // The balance was written straight to the store, so adding 0 brings the menu's counter up to
    // date.
    if (MainMenuControllerStack* menu = MainMenuControllerStack::Instance()) menu->UpdateCoins(0);
    // Ownership is already stored, so selecting again takes the owned branch: it saves the choice
    // and swaps the buy button for the play button.
    SelectPlayer(currentPlayerIndex);
}

// The running notice is stopped first, or its ending would hide the new one too soon. With
// noticeSeconds 3, a second refusal at second 2 would vanish at 3 instead of 5.
void PlayerSelectionController::ShowNotice(const platform::Ref<platform::GameObject>& notice) {
    HideNotices();
    notice_ = StartSequence(NoticeFor(notice));
}

void PlayerSelectionController::HideNotices() {
    StopSequence(notice_);
    SetActive(notEnoughCashNotice, false);
    SetActive(adNotCompletedNotice, false);
}

// The reference is taken by value because the sequence outlives the call that started it, and a
// C++ reference parameter could dangle after the wait.
platform::Sequence PlayerSelectionController::NoticeFor(platform::Ref<platform::GameObject> notice) {
    SetActive(notice, true);
    co_await platform::WaitSeconds(noticeSeconds);
    SetActive(notice, false);
}

// Only characters 1 and 2 can be earned with an ad, and only while they are locked.
bool PlayerSelectionController::OffersAd(int playerIndex) {
    return (playerIndex == 1 || playerIndex == 2) && !IsOwned(playerIndex);
}

void PlayerSelectionController::WatchAd() {
    PlayClick();
    // The offer is tested again because WatchAd is also a named operation, so it does not rely on
    // the ad button being hidden.
    if (adRunning_ || !IsCharacter(currentPlayerIndex) || !OffersAd(currentPlayerIndex)) return;
    // Set before Show, since the result may come inside that call: OnAdResult would clear the flag
    // first, and setting it afterwards would block every later ad.
    adRunning_ = true;
    // The reward is for the character the ad was asked for. The ad covers the screen, so the selection
    // cannot change meanwhile, but the menu may be gone by the time it ends (the result may also come at
    // once, inside Show).
    platform::Ref<PlayerSelectionController> self(this);
    const int forPlayer = currentPlayerIndex;
    RewardedAds::Show([self, forPlayer](bool rewarded) {
        if (PlayerSelectionController* menu = self.get()) {
            menu->OnAdResult(forPlayer, rewarded);
        } else if (rewarded) {
            // With no menu left to redraw, the reward is only saved. A later menu reads the
            // character as owned from the store.
            platform::Prefs::SetInt(pref_keys::PlayerUnlocked(forPlayer), pref_keys::kPlayerOwned);
        }
    });
}

void PlayerSelectionController::OnAdResult(int forPlayer, bool rewarded) {
    adRunning_ = false;
    if (!rewarded) {
        ShowNotice(adNotCompletedNotice);
        return;
    }
    // WatchAdResult unlocks whatever currentPlayerIndex names, so the ad's own character is put
    // back first.
    currentPlayerIndex = forPlayer;
    WatchAdResult(true);
}

// A false value changes nothing here; the notice for an unfinished ad comes from OnAdResult.
void PlayerSelectionController::WatchAdResult(bool value) {
    if (!value || !IsCharacter(currentPlayerIndex)) return;
    platform::Prefs::SetInt(pref_keys::PlayerUnlocked(currentPlayerIndex), pref_keys::kPlayerOwned);
    if (MainMenuControllerStack* menu = MainMenuControllerStack::Instance()) menu->UpdateCoins(0);
    SelectPlayer(currentPlayerIndex);
}

void PlayerSelectionController::LoadGameplay() {
    PlayClick();
    // The character on view may be locked, so ownership is tested before it is saved as the choice
    // for gameplay.
    if (!IsOwned(currentPlayerIndex)) {
        platform::Log::Info("Locked");
        return;
    }
    platform::Prefs::SetInt(pref_keys::kCurrentPlayer, currentPlayerIndex);
    LoadGameplayScene();
}

// Only loads the scene: the ownership test and the saving of the choice belong to LoadGameplay.
void PlayerSelectionController::LoadGameplayScene() {
    platform::SceneManager::Current().LoadScene(scene_names::kGameplay);
}

bool PlayerSelectionController::Validate(std::vector<std::string>& errors) const {
    const size_t before = errors.size();
    // Compares one list's length with totalPlayers. With 5 characters and 4 skins it reports
    // "skins lists 4 entries for 5 characters".
    auto count = [&](const char* field, size_t n) {
        if (n != static_cast<size_t>(totalPlayers))
            errors.push_back(std::string(field) + " lists " + std::to_string(n) + " entries for " +
                             std::to_string(totalPlayers) + " characters");
    };
    if (totalPlayers < 1) errors.push_back("totalPlayers must be at least 1 (character 0 is always owned)");
    count("playerPrices", playerPrices.size());
    count("playerButtons", playerButtons.size());
    count("skins", skins.size());
    count("playerSpecs", playerSpecs.size());
    // The status texts may be left out altogether, but once any are listed there must be one per
    // character.
    if (!playerStatusTexts.empty()) count("playerStatusTexts", playerStatusTexts.size());
    for (size_t i = 0; i < playerPrices.size(); ++i) {
        if (playerPrices[i] < 0) errors.push_back("playerPrices[" + std::to_string(i) + "] is negative");
    }
    if (playerSpecsFillBars.size() != kStatBars)
        errors.push_back("playerSpecsFillBars needs 4 bars (health, energy, power, speed), not " +
                         std::to_string(playerSpecsFillBars.size()));
    return errors.size() == before;
}

void PlayerSelectionController::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("totalPlayers", totalPlayers);
    f("playerPrices", playerPrices);
    f("playerButtons", playerButtons);
    f("skins", skins);
    f("selectedSprite", selectedSprite);
    f("defaultSprite", defaultSprite);
    f("playButton", playButton);
    f("buyButton", buyButton);
    f("adButton", adButton);
    f("priceText", priceText);
    f("playerStatusTexts", playerStatusTexts);
    f("playerSpecs", playerSpecs);
    f("playerSpecsFillBars", playerSpecsFillBars);
    // Start's selection replaces this with the saved character, so a value set in content does not
    // decide which one opens.
    f("currentPlayerIndex", currentPlayerIndex);
    f("notEnoughCashNotice", notEnoughCashNotice);
    f("adNotCompletedNotice", adNotCompletedNotice);
    f("noticeSeconds", noticeSeconds);
    f.op("SelectPlayer", &PlayerSelectionController::SelectPlayer);
    f.op("SetSkin", &PlayerSelectionController::SetSkin);
    f.op("FillSpecs", &PlayerSelectionController::FillSpecs);
    f.op("BuyPlayer", &PlayerSelectionController::BuyPlayer);
    f.op("WatchAd", &PlayerSelectionController::WatchAd);
    f.op("WatchAdResult", &PlayerSelectionController::WatchAdResult);
    f.op("LoadGameplay", &PlayerSelectionController::LoadGameplay);
    f.op("LoadGameplayScene", &PlayerSelectionController::LoadGameplayScene);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PlayerSelectionController)
