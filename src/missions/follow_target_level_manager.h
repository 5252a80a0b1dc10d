#pragma once

#include "missions/level_manager.h"
#include "platform/render/gradient.h"

namespace platform {
class Slider;
class UiImage;
}  // namespace platform

namespace game {

// Tail a target car without being noticed. The chase trigger opens the pursuit: street traffic goes, the
// target's cars and the suspicion meter appear and for 3.2 s the view is the target's camera with no
// controls; then the player drives on. From then on the meter shows how close the player's car is: closer
// than `minDistance` for `maxSuspicionTime`, the target notices ("Keep distance from the enemy cars");
// farther than `maxDistance` for `maxDistanceTimeLimit`, it gets away ("Target Escaped"). Reaching the last
// destination marker wins.
class FollowTargetLevelManager : public LevelManager {
  public:
    static constexpr const char* kTooCloseMessage = "Keep distance from the enemy cars";
    static constexpr const char* kEscapedMessage = "Target Escaped";
    static constexpr double kOpeningSeconds = 3.2;  // scaled

    // Entry 0 is the car followed; all start inactive and are shown when the chase starts.
    std::vector<platform::Ref<platform::GameObject>> targetCars;
    platform::Ref<platform::GameObject> target;         // entry 0, taken at Initialize
    platform::Ref<platform::GameObject> targetCamera;   // the view of the target during the opening
    platform::Ref<platform::GameObject> vehicleCamera;  // the driving camera the controller switch uses
    platform::Ref<platform::GameObject> mainCam;        // taken at Initialize
    platform::Ref<platform::GameObject> suspicionBarParent;
    platform::Ref<platform::Slider> suspicionBar;  // its object is on show during the chase only
    platform::Ref<platform::UiImage> sliderHandle;
    float minDistance = 10;          // metres: closer is too close
    float maxDistance = 50;          // metres: farther is too far
    float maxSuspicionTime = 5;      // seconds allowed too close
    float maxDistanceTimeLimit = 5;  // seconds allowed too far
    float currentSuspicionTime = 0;  // seconds too close without a break
    float tooFarTime = 0;            // seconds too far without a break
    bool levelFail = false;
    bool levelComplete = false;
    bool levelStart = false;
    platform::Gradient suspicionGradient;              // built at Initialize
    platform::Ref<platform::GameObject> aiCarsParent;  // the street traffic, cleared for the chase

    void Initialize() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void OnLevelComplete() override;
    void OnLevelFail(std::string message) override;

    void Describe(platform::Fields& f) override;

  protected:
    void ShowNextDestination() override;
    void Update() override;

  private:
    void OnStartMission();
    void DisableEnemyCamera();
    // Where the player is: the current car, else the player on foot; false when neither exists.
    bool PlayerPosition(platform::Vector3& at) const;
    void ShowMeter(float level);
    void SetTargetCarsActive(bool active);

    bool reportedNoCar_ = false;
};

}  // namespace game
