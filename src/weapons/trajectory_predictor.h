#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "weapons/projectile_properties.h"

namespace platform {
class LineRenderer;
struct RaycastHit;
}  // namespace platform

namespace game {

// Draws the arc a throw will fly as a polyline, stepping the same motion the physics step applies to a
// body (gravity, then linear drag), and puts a marker where the arc first meets something on layerMask.
class TrajectoryPredictor : public platform::Behaviour {
  public:
    platform::Ref<platform::LineRenderer> trajectoryLine;  // taken from this object when not set
    platform::LayerMask layerMask = platform::LayerMask::Everything();
    platform::Ref<platform::GameObject> hitMarker;
    int maxPoints = 50;
    float increment = 0.025f;  // seconds of flight between points
    float rayOverlap = 1.1f;   // lengthens each step's ray so the steps overlap

    // maxPoints points when the arc lands nowhere within maxPoints - 1 steps; otherwise the line ends at
    // the landing point and the marker lies on the surface there.
    void PredictTrajectory(const ProjectileProperties& projectile);
    void SetTrajectoryVisible(bool visible);
    static platform::Vector3 CalculateNewVelocity(const platform::Vector3& velocity, float drag,
                                                  float increment);

    // Most points of the drawn arc.
    static constexpr int kMaxPoints = 10000;

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Start() override;
    // Putting the grenade away mid-aim (another weapon, death) takes the arc and the marker with it.
    void OnDisable() override;

  private:
    void UpdateLineRender(int count, int index, const platform::Vector3& point);
    void MoveHitMarker(const platform::RaycastHit& hit);
};

}  // namespace game
