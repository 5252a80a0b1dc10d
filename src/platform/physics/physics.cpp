/*
 * Passes each static query and setting on to the PhysicsWorld service of the current engine and
 * keeps no state of its own.
 */
#include "platform/physics/physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Looked up on every call and not cached, so a change of current engine takes effect at the next
// call.
PhysicsWorld& World() {
    return Engine::Current().Service<PhysicsWorld>();
}

}  // namespace

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Vector3 Physics::gravity() {
    return World().gravity();
}

void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}

// The overload without a hit arrives here with a null pointer that is passed on as it is, so
// PhysicsWorld::Raycast has to accept null.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      LayerMask mask) {
    return World().Raycast(origin, direction, hit, maxDistance, mask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, LayerMask mask) {
    return World().RaycastAll(origin, direction, maxDistance, mask);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float maxDistance, LayerMask mask) {
    return World().SphereCast(origin, radius, direction, hit, maxDistance, mask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
    return World().OverlapSphere(center, radius, mask);
}

// Without a mask this skips layer 2 but OverlapSphere does not, so the same sphere can list a
// collider there and find none here.
bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask) {
    return World().CheckSphere(center, radius, mask);
}

void Physics::SyncTransforms() {
    World().SyncTransforms();
}

uint64_t Physics::stepCount() {
    return World().stepCount();
}

}  // namespace platform
