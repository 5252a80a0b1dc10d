#include "platform/vehicle/obstacle_detector.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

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
        if (inside_[i].get() == &other) return;
    }
    if (count_ == kCapacity) Prune();
    if (count_ < kCapacity) inside_[count_++] = Ref<Collider>(&other);
}

void ObstacleDetector::OnTriggerExit(Collider& other) {
    for (size_t i = 0; i < count_; ++i) {
        if (inside_[i].get() == &other) {
            inside_[i] = std::move(inside_[--count_]);
            inside_[count_].reset();
            return;
        }
    }
}

void ObstacleDetector::OnDisable() {
    for (size_t i = 0; i < count_; ++i) inside_[i].reset();
    count_ = 0;
}

void ObstacleDetector::Prune() {
    for (size_t i = 0; i < count_;) {
        Collider* c = inside_[i].get();
        if (c && c->registered() && c->isActiveAndEnabled()) {
            ++i;
            continue;
        }
        inside_[i] = std::move(inside_[--count_]);
        inside_[count_].reset();
    }
}

bool ObstacleDetector::Blocked() {
    Prune();
    return count_ > 0;
}

float ObstacleDetector::NearestAhead() {
    Prune();
    const Transform& t = transform();
    const Vector3 origin = t.position(), forward = t.forward();
    float nearest = std::numeric_limits<float>::infinity();
    const Collider* closest = nullptr;
    for (size_t i = 0; i < count_; ++i) {
        // The near face of the shape's box, so a long car ahead counts from its tail, not its middle.
        const Bounds b = inside_[i]->bounds();
        const Vector3 half = b.size() * 0.5f;
        const float reach =
            std::abs(forward.x) * half.x + std::abs(forward.y) * half.y + std::abs(forward.z) * half.z;
        const float along = glm::dot(b.center() - origin, forward) - reach;
        if (std::max(along, 0.0f) < nearest) {
            nearest = std::max(along, 0.0f);
            closest = inside_[i].get();
        }
    }
    const GameObject* carrier = closest ? closest->carrierObject() : nullptr;
    nearestIsVehicle_ = carrier && carrier->GetComponent<VehicleController>();
    nearestIsMover_ = closest && closest->isMover();
    return nearest;
}

GRIDLOCK_REGISTER_COMPONENT(ObstacleDetector)

}  // namespace platform
