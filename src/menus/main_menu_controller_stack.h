#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
class Slider;
class Text;
}  // namespace platform

namespace game {

// The menu scene's panels, one shown at a time: forward pushes a panel on a stack, back pops it. Also keeps
// the coin counter in step with the saved balance, shows the ad-loading cover, and runs the loading panel
// whose bar fills over loadingSpeed seconds before "Gameplay" is loaded.
class MainMenuControllerStack : public platform::Behaviour {
  public:
    // Panel 0 shows at start; LoadLevelsOrNot opens panel 2; StartLoading opens panel 8.
    static constexpr int kStartPanel = 0;
    static constexpr int kModesPanel = 2;
    static constexpr int kLoadingPanel = 8;
    static constexpr double kAdCoverSeconds = 2;
    static constexpr double kAfterLoadingSeconds = 1;

    std::vector<platform::Ref<platform::GameObject>> panels;
    platform::Ref<platform::Text> totalCoinsText;
    std::vector<platform::Ref<platform::GameObject>> panelsStack;  // bottom first; the top is shown
    platform::Ref<platform::Slider> loadingSlider;
    float loadingSpeed = 0;  // seconds the loading bar takes to fill
    platform::Ref<platform::GameObject> loadingAdScreen;

    // The slot, filled from the loaded scenes when it is empty.
    static MainMenuControllerStack* Instance();

    void AddPanelToStackAndLoad(int panelIndex);
    void RemoveLastPanelFormStack();
    void LoadLevelsOrNot();
    void UpdateCoins(int coinsToAdd);
    void ShowInterstitial();  // starts LoadAd

    // The sequences; content starts them through the named operations of the same names.
    platform::Sequence LoadAd();
    // Runs once per menu: a second press of play while the bar fills does not load the scene twice.
    platform::Sequence StartLoading();
    platform::Sequence StartLoading_Ad(int panelIndex);

    // The panel on top of the stack, or nullptr.
    platform::GameObject* TopPanel() const;

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Awake() override { instance_.Overwrite(this); }
    void Start() override;

  private:
    void RunStartLoading() { StartSequence(StartLoading()); }
    void RunStartLoadingAd(int panelIndex) { StartSequence(StartLoading_Ad(panelIndex)); }
    platform::GameObject* PanelAt(int panelIndex);

    static inline InstanceSlot<MainMenuControllerStack> instance_{"MainMenuControllerStack"};

    bool loadingStarted_ = false;
    std::vector<int> reportedIndexes_;  // bad panel indexes already logged
};

}  // namespace game
