#include "platform/vehicle/obstacle_detector.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

#include <utility>

namespace platform {
namespace {

// Share of a new velocity reading taken in each step: a limb's swing averages out over a stride, the
// walk's own direction stays.
constexpr float kVelocitySmoothing = 0.3f;

}  // namespace

bool ObstacleDetector::IsOwn(const Collider& other) const {
    // The detector rides on its car's body; whatever moves with the same body is the car itself.
    const GameObject* mine = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (o->GetComponent<Rigidbody>()) {
            mine = o;
            break;
        }
    }
    return mine && other.carrierObject() == mine;
}

void ObstacleDetector::OnTriggerEnter(Collider& other) {
    // Static shapes (walls, kerbs, buildings) are the road's edge, which the route keeps clear of; only
    // things that move can stand in the way.
    if (other.isTrigger() || !other.carrierObject() || IsOwn(other)) return;
    for (size_t i = 0; i < count_; ++i) {
        if (inside_[i].shape.get() == &other) return;
    }
    if (count_ == kCapacity) Prune();
    if (count_ == kCapacity) return;
    Seen& s = inside_[count_++];
    s = Seen{};
    s.shape = Ref<Collider>(&other);
    s.vehicle = other.carrierObject()->GetComponent<VehicleController>() != nullptr;
    s.mover = other.isMover();
    const Bounds b = other.bounds();
    s.centre = b.center();
    s.halfSize = b.size() * 0.5f;
}

void ObstacleDetector::OnTriggerExit(Collider& other) {
    for (size_t i = 0; i < count_; ++i) {
        if (inside_[i].shape.get() == &other) {
            Remove(i);
            return;
        }
    }
}

void ObstacleDetector::OnDisable() {
    for (size_t i = 0; i < count_; ++i) inside_[i].shape.reset();
    count_ = 0;
}

void ObstacleDetector::Remove(size_t i) {
    inside_[i] = std::move(inside_[--count_]);
    inside_[count_].shape.reset();
}

void ObstacleDetector::Prune() {
    for (size_t i = 0; i < count_;) {
        Collider* c = inside_[i].shape.get();
        if (c && c->registered() && c->isActiveAndEnabled()) {
            ++i;
            continue;
        }
        Remove(i);
    }
}

bool ObstacleDetector::Blocked() {
    Prune();
    return count_ > 0;
}

void ObstacleDetector::Track(float dt) {
    Prune();
    for (size_t i = 0; i < count_; ++i) {
        Seen& s = inside_[i];
        const Bounds b = s.shape->bounds();
        const Vector3 centre = b.center();
        if (dt > 0) {
            const Vector3 now = (centre - s.centre) / dt;
            s.velocity = s.tracked ? s.velocity + (now - s.velocity) * kVelocitySmoothing : now;
            s.tracked = true;
        }
        s.centre = centre;
        s.halfSize = b.size() * 0.5f;
    }
}

GRIDLOCK_REGISTER_COMPONENT(ObstacleDetector)

}  // namespace platform
