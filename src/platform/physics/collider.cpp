/*
 * Holds what collision shapes share and keeps the physics world informed about them. Enabling
 * looks up the world and adds the collider; disabling it, or destroying it while registered, takes
 * it out. In between, setters, moves and structure changes only put the collider on one of the
 * world's queues, so no shape is rebuilt here. A setter given the value already held queues
 * nothing.
 */
#include "platform/physics/collider.h"

#include "platform/log/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collision_tag.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace platform {

Collider::Collider() = default;

// A collider still registered is taken out before its memory goes, so the world is not left
// pointing at it.
Collider::~Collider() {
    if (registered_ && world_) world_->RemoveCollider(*this);
}

void Collider::Describe(Fields& f) {
    f("isTrigger", trigger_);
    f("friction", friction_);
    f("navigationStatic", navigationMarked);
}

bool Collider::Validate(std::vector<std::string>& errors) const {
    if (!(friction_ >= 0)) {
        errors.push_back(gameObject().Path() + ": " + std::string(TypeName()) +
                         ".friction must be 0 or more (is " + std::to_string(friction_) + ")");
        return false;
    }
    return true;
}

void Collider::ReportBad(const std::string& field, const std::string& problem) const {
    Log::Error("{}: {}.{} {}", gameObject().Path(), TypeName(), field, problem);
}

int Collider::layer() const {
    return gameObject().layer();
}

Bounds Collider::bounds() const {
    Bounds b;
    if (!shape_ || !world_) {
        b.min = b.max = transform().position();
        return b;
    }
    btVector3 lo, hi;
    shape_->getAabb(world_->ColliderWorldTransform(*this), lo, hi);
    b.min = FromBt(lo);
    b.max = FromBt(hi);
    return b;
}

bool Collider::TouchesSphere(const Vector3& center, float radius) const {
    return registered_ && world_ && world_->ColliderTouchesSphere(*this, center, radius);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    SettingsChanged();
}

void Collider::SetFriction(float friction) {
    if (friction == friction_) return;
    friction_ = friction;
    SettingsChanged();
}

void Collider::SettingsChanged() {
    if (registered_ && world_) world_->QueueChanged(*this);
}

void Collider::OnWorldMoved() {
    if (registered_ && world_) world_->QueueMoved(*this);
}

// The flag is raised before the registration check, so a change of parent, scale or layer is on
// record even when nothing can be queued.
void Collider::OnStructureChanged() {
    structureNoted_ = true;
    if (registered_ && world_) world_->QueueChanged(*this);
}

void Collider::OnEnable() {
    world_ = &engine().Service<PhysicsWorld>();
    world_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace platform
