#pragma once

#include "platform/events/event.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

#include <vector>

namespace platform {
class GameObject;
class WaypointRoute;
}  // namespace platform

namespace game {

class HitCheck;

// A traffic spawn point: one car, drawn from `cars`, created at the point as its child and driving
// `waypointsContainer` from waypoint 0 under the vehicle package's AI driver. The car is hidden once the
// culling volume has left both this point's volume and the car's hit volume, and shown again when the
// culling volume comes back. A car the player takes is no longer this point's; once the player has left it
// far behind it removes itself (AbandonedCar, raising OnCarDestroyed), and a new car comes 10 to 29 s later.
//
// Authoring: child 0 is a placeholder the first frame removes (seen only while editing the scene).
class CarSpawner : public platform::Behaviour {
  public:
    platform::Event OnCarDestroyed{"OnCarDestroyed", kChannel};
    std::vector<platform::AssetRef<platform::Template>> cars;  // the kinds of car, one drawn per spawn
    platform::Ref<platform::WaypointRoute> waypointsContainer;
    platform::Ref<platform::GameObject> car;  // the car this point owns; empty once taken or before the first
    platform::Ref<HitCheck> carCollision;     // the owned car's hit volume
    bool inCullingDistance = false;           // the culling volume is outside this point's volume

    // The trace channel of the spawners' events (the scenario runner's {"trace": "spawners"}).
    static constexpr const char* kChannel = "spawners";
    static constexpr const char* kCullerTag = "Object Culler";
    static constexpr double kFirstSpawnDelay = 1;  // scaled seconds
    // Replacement delays in whole scaled seconds, lower bound included, upper bound excluded.
    static constexpr int kRespawnDelayMin = 10;
    static constexpr int kRespawnDelayEnd = 30;
    // Kinds of car one point draws from: plenty for variety, and a list past it is a content mistake.
    static constexpr long long kMaxCarKinds = 64;

    void SpawnCar();
    void DisableCar();
    void EnableCar();

    // The culling volume (tag "Object Culler") entering and leaving this point's volume.
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;

  private:
    void ScheduleReplacement();

    bool reportedEmpty_ = false;
};

}  // namespace game
