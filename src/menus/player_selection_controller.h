#pragma once

#include "core/instance_slot.h"
#include "menus/player_specs.h"
#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace platform

namespace game {

// The character screen of the menu: one button per playable character, the selected character's model on
// the turntable, its four stat bars and price, and the play / buy / watch-ad buttons. Character 0 is always
// owned; the others are bought with the saved cash. The choice is saved as "CurrentPlayer", and only ever
// names an owned character.
class PlayerSelectionController : public platform::Behaviour {
  public:
    static constexpr int kStatBars = 4;  // health, energy, power, speed

    int totalPlayers = 0;
    std::vector<int> playerPrices;
    std::vector<platform::Ref<platform::Button>> playerButtons;
    std::vector<platform::Ref<platform::GameObject>> skins;
    platform::AssetRef<platform::Image> selectedSprite, defaultSprite;
    platform::Ref<platform::GameObject> playButton, buyButton, adButton;
    platform::Ref<platform::Text> priceText;
    // One label per character in the list beside its button: "OWNED" once it is owned, its price until
    // then. Kept in step on every selection, so a purchase or an ad's unlock shows at once. May be empty.
    std::vector<platform::Ref<platform::Text>> playerStatusTexts;
    std::vector<PlayerSpecs> playerSpecs;
    std::vector<platform::Ref<platform::UiImage>> playerSpecsFillBars;
    int currentPlayerIndex = 0;
    // Shown for noticeSeconds when a purchase is refused for want of cash, so the tap is answered on screen
    // and not only in the log. May be left empty.
    platform::Ref<platform::GameObject> notEnoughCashNotice;
    // Shown for noticeSeconds when a rewarded ad ends without its reward (none available, failed, closed
    // early). May be left empty.
    platform::Ref<platform::GameObject> adNotCompletedNotice;
    float noticeSeconds = 2;

    // The slot, filled from the loaded scenes when it is empty.
    static PlayerSelectionController* Instance();

    void SelectPlayer(int playerIndex);
    void SetSkin(int index);
    void FillSpecs();
    void BuyPlayer();
    // Asks for a rewarded ad for the selected character, if it is one the watch-ad button is offered for;
    // its result goes to WatchAdResult. A second press while an ad is running asks for nothing.
    void WatchAd();
    void WatchAdResult(bool value);
    void LoadGameplay();
    void LoadGameplayScene();

    // True when "PlayerUnlocked" + index holds the owned value.
    static bool IsOwned(int playerIndex);

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Awake() override { instance_.Overwrite(this); }
    void Start() override;

  private:
    // False (logged once per index) for an index outside the authored characters.
    bool IsCharacter(int playerIndex);
    void RefreshStatusTexts();

    // Only locked characters 1 and 2 offer the watch-ad button.
    static bool OffersAd(int playerIndex);
    void OnAdResult(int forPlayer, bool rewarded);
    void ShowNotice(const platform::Ref<platform::GameObject>& notice);
    void HideNotices();
    platform::Sequence NoticeFor(platform::Ref<platform::GameObject> notice);

    static inline InstanceSlot<PlayerSelectionController> instance_{"PlayerSelectionController"};
    platform::SequenceHandle notice_;
    std::vector<int> reportedIndexes_;
    bool adRunning_ = false;
};

}  // namespace game
