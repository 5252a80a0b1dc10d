#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "weapons/projectile_properties.h"

namespace platform {
class Camera;
class Rigidbody;
}  // namespace platform

namespace game {

class GrenadeSpawner;
class TrajectoryPredictor;

// Throws the object in hand along the camera's view and feeds the trajectory predictor with the same
// launch while drawProjection is set. The G key throws too, but only a grenade that is still in hand: once
// thrown, objectToThrow is empty until the next one is put there.
class ProjectileThrow : public platform::Behaviour {
  public:
    platform::Ref<TrajectoryPredictor> trajectoryPredictor;  // this object's when not set
    platform::Ref<platform::Rigidbody> objectToThrow;        // the object in hand
    float force = 3;                                         // launch impulse
    platform::Ref<platform::GameObject> StartPosition;       // where the arc starts; this object when not set
    platform::Ref<platform::Camera> mainCam;                 // the scene's main camera when not set
    bool drawProjection = false;
    platform::Ref<GrenadeSpawner> spawner;  // this object's when not set; none for a bare thrower

    // Detaches the object in hand, frees its body, launches it with an impulse of force along the camera's
    // forward axis and lights its fuse. Nothing in hand: nothing happens. With a spawner, only the
    // spawner's grenade in hand is thrown, and the spawner's hand is emptied.
    void ThrowObject();
    void Predict();
    ProjectileProperties ProjectileData();

    void Describe(platform::Fields& f) override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    // The camera's forward axis, or this object's when the scene has no camera.
    platform::Vector3 LaunchDirection();
};

}  // namespace game
