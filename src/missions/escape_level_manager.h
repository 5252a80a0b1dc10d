#pragma once

#include "missions/level_manager.h"

namespace game {

// Survive the hunters. The chase trigger opens the pursuit: the enemy cars appear and for 3.2 s the view is
// theirs with no controls; then the player goes on on foot. The level is won once more than `timeToSurvive`
// scaled seconds have passed since the chase started; the only way to lose it is to die.
class EscapeLevelManager : public LevelManager {
  public:
    static constexpr double kOpeningSeconds = 3.2;  // scaled

    std::vector<platform::Ref<platform::GameObject>> enemyCars;  // inactive until the chase starts
    platform::Ref<platform::GameObject> enemyCamera;             // the view of the hunters during the opening
    float timeToSurvive = 0;                                     // seconds after the chase starts
    float timer = 0;                                             // seconds survived so far
    bool chaseStart = false;                                     // from the chase start until the win

    void Initialize() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void OnLevelComplete() override;

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;

  private:
    void StartChase();
    void DisableEnemyCamera();
    void SetEnemyCarsActive(bool active);
};

}  // namespace game
