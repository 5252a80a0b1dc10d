#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/sequence/sequence_runner.h"
#include "platform/tween/tween.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Text;
class UiImage;
}  // namespace platform

namespace game {

class UIPanel;

// The play screen's reactions: the cash counter and its punch, the red flash of a hit, the highlight of the
// selected weapon, the fades that open the scene and cover a level change, and the panels that end a level:
// after a win the screen fades out, the next level comes in behind it and the screen fades back; after a
// loss the scene starts again.
class UIManager : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> levelCompletePanel;  // scaled to 0 until shown
    platform::Ref<platform::GameObject> levelFailPanel;      // likewise
    platform::Ref<platform::Text> levelFailMessageText;
    // The level-complete panel's line under its title: it promises the next level, which after the chain's
    // last level does not come; there it says so instead.
    platform::Ref<platform::Text> levelCompleteSubtitleText;
    std::string lastLevelSubtitle = "That was the last job: the city is yours";
    platform::Ref<UIPanel> weaponPanel;
    platform::Ref<platform::UiImage> hurtUI;     // inactive at alpha 0 when idle
    platform::Ref<platform::UiImage> fadeImage;  // opaque hides the scene; inactive when idle
    platform::Ref<platform::Text> cashCountText;
    std::vector<platform::Ref<platform::GameObject>>
        selectedWeaponUI;                    // one per weapon slot, in loadout order
    platform::SequenceHandle hurtUIRoutine;  // set from a hit until its flash has faded out
    platform::Tween cashReactionTween;       // the running punch, inactive when idle

    static constexpr double kEndPanelDelay = 2.5;  // game seconds from the level's end to the panel
    static constexpr double kEndPanelHold = 4;     // seconds the panel stands before the level moves on
    static constexpr float kFadeSeconds = 2;
    static constexpr float kHurtAlpha = 0.25f;

    void OpenPanel(UIPanel* panel);
    void ClosePanel(UIPanel* panel);
    void SelectWeapon(int weaponIndex);

    bool hurtEffectRunning() const { return static_cast<bool>(hurtUIRoutine); }
    bool cashPunchRunning() const { return cashReactionTween.IsActive(); }

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void SubscribeToEvents();
    void OnLevelCompleteRaised();
    void OnLevelFail(std::string message);
    void OnPlayerHurtRaised();
    void UpdateCashText();
    void MarkWeapon(int weaponIndex);

    void ScreenFadeOut();
    void ScreenFadeInOut(platform::GameObject* endPanel, bool levelComplete);
    void FadeClear();
    static void ReloadActiveScene();

    platform::Sequence ShowEndPanel(platform::Ref<platform::GameObject> panel);
    platform::Sequence ShowHurtEffect();

    bool reportedBadWeaponIndex_ = false;
};

}  // namespace game
