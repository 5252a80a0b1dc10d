#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace platform {

class LayerTable;

// The wheels' ground probe. Bullet's default probe would find the car's own body (the wheels hang from
// inside it) and trigger volumes; this one sees only what the car's layer collides with, never the car
// itself, triggers, or capsule movers (a car does not climb onto a pedestrian).
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, const LayerTable& layers)
        : world_(world), chassis_(chassis), layers_(layers) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    const LayerTable& layers_;
};

}  // namespace platform
