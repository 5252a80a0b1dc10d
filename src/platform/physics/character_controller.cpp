/*
 * Moves an upright capsule through the world by sweeping it, outside the physics step. Move first
 * pushes the capsule out of anything overlapping it, then has Attempt sweep up, slide across and
 * sweep down, and writes back the position, flags and velocity. Attempt and Slide both advance
 * through Sweep. The grounded state left by one Move decides whether the next may climb a step and
 * whether SimpleMove restarts its fall.
 */
#include "platform/physics/character_controller.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;

btTransform At(const Vector3& p) {
    return btTransform(btQuaternion::getIdentity(), ToBt(p));
}

}  // namespace

void CharacterController::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", radius_);
    f("height", height_);
    f("center", center_);
    f("stepOffset", stepOffset);
    f("slopeLimit", slopeLimit);
    f("skinWidth", skinWidth);
    f("minMoveDistance", minMoveDistance);
}

// Each range test negates the good case, so a NaN, which fails every comparison, is reported too.
bool CharacterController::Validate(std::vector<std::string>& errors) const {
    bool ok = Collider::Validate(errors);
    const std::string where = gameObject().Path() + ": CharacterController.";
    auto bad = [&](const char* field, const std::string& what) {
        errors.push_back(where + field + " " + what);
        ok = false;
    };
    if (!(radius_ > 0)) bad("radius", "must be above 0 (is " + std::to_string(radius_) + ")");
    if (!(height_ >= 0)) bad("height", "must be 0 or more (is " + std::to_string(height_) + ")");
    if (!(stepOffset >= 0)) bad("stepOffset", "must be 0 or more (is " + std::to_string(stepOffset) + ")");
    if (!(slopeLimit >= 0 && slopeLimit <= 90)) {
        bad("slopeLimit", "must be 0..90 degrees (is " + std::to_string(slopeLimit) + ")");
    }
    if (!(skinWidth >= 0)) bad("skinWidth", "must be 0 or more (is " + std::to_string(skinWidth) + ")");
    if (isTrigger()) bad("isTrigger", "cannot be set on a capsule mover (ignored)");
    return ok;
}

// Bullet's capsule height counts only the cylinder between the cap centres, so both caps are taken
// off: radius 0.5 and height 2 at scale 1 give a cylinder of 1. A height below twice the radius
// gives 0, a sphere. The larger horizontal scale sets the radius.
std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3& scale) const {
    const float r = std::max(0.001f, std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.z)));
    const float h = std::abs(height_) * std::abs(scale.y);
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
}

void CharacterController::SetRadius(float value) {
    if (value == radius_) return;
    radius_ = value;
    SettingsChanged();
}

void CharacterController::SetHeight(float value) {
    if (value == height_) return;
    height_ = value;
    SettingsChanged();
}

void CharacterController::SetCenter(const Vector3& value) {
    if (value == center_) return;
    center_ = value;
    SettingsChanged();
}

void CharacterController::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {center_.x, center_.y, center_.z, radius_, height_});
}

// The capsule stops skinWidth short of the hit, measured along the motion, and `fraction` counts
// only the way really travelled: a motion of 1 m that hits at 0.5 with a skin of 0.02 gives 0.48.
// With the hit nearer than the skin it stays put rather than backing off.
Vector3 CharacterController::Sweep(Vector3& p, const Vector3& motion, float& fraction, Collider** hit) {
    fraction = 1;
    const float length = glm::length(motion);
    if (length < kTiny) return {0, 0, 0};
    const auto& shape = static_cast<const btConvexShape&>(*shape_);
    const PhysicsWorld::SweepHit h = world_->SweepMover(*this, shape, At(p), At(p + motion));
    if (h.fraction >= 1) {
        p += motion;
        return {0, 0, 0};
    }
    const float travel = std::max(0.0f, h.fraction * length - skinWidth);
    p += motion / length * travel;
    fraction = travel / length;
    if (hit) *hit = h.collider;
    // Callers read a normal shorter than 0.5 as no hit, so a degenerate one is replaced by the
    // direction straight back along the motion.
    return glm::length(h.normal) > 0.5f ? h.normal : -motion / length;
}

// Collide-and-slide: each hit takes the motion's part into the surface away; a second surface leaves the
// crease between the two. With `flattenSteep`, surfaces too steep to walk count as upright walls, so
// horizontal motion never climbs them.
Vector3 CharacterController::Slide(Vector3& p, Vector3 motion, bool flattenSteep, int& flags) {
    const float walkable = std::cos(glm::radians(slopeLimit));
    Vector3 previous(0, 0, 0);
    Vector3 first(0, 0, 0);
    for (int i = 0; i < kSlideIterations && glm::length(motion) > 1e-5f; ++i) {
        float fraction = 1;
        Vector3 n = Sweep(p, motion, fraction);
        if (glm::length(n) < 0.5f) break;
        if (glm::length(first) < 0.5f) first = n;
        if (n.y >= walkable) {
            flags |= CollisionFlags::Below;
        } else if (n.y < -0.3f) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
        }
        if (flattenSteep && n.y < walkable) {
            const Vector3 flat(n.x, 0, n.z);
            if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
        }
        // The part not yet travelled loses its component along the normal: (1, 0, 1) left against
        // a wall with normal (-1, 0, 0) becomes (0, 0, 1).
        Vector3 left = motion * (1 - fraction);
        left -= n * glm::dot(left, n);
        // Sliding off this surface would lead back into the previous one, so only the part along
        // the line both share is kept. Nearly parallel normals give no such line, and the motion
        // ends.
        if (glm::length(previous) > 0.5f && glm::dot(left, previous) < 0) {
            const Vector3 crease = glm::cross(n, previous);
            left = glm::length(crease) > 1e-4f
                       ? glm::normalize(crease) * glm::dot(left, glm::normalize(crease))
                       : Vector3(0, 0, 0);
        }
        previous = n;
        motion = left;
    }
    return first;
}

CharacterController::Pass CharacterController::Attempt(const Vector3& startCenter, const Vector3& motion,
                                                       float stepUp) {
    Pass r;
    Vector3 p = startCenter;
    const Vector3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(0.0f, motion.y) + stepUp;
    float fraction = 1;
    float lifted = 0;
    if (up > 0) {
        if (glm::length(Sweep(p, Vector3(0, up, 0), fraction)) > 0.5f) r.flags |= CollisionFlags::Above;
        lifted = up * fraction;
    }
    // Only the step's share of the lift is taken back by the drop. Rising 0.2 with a step of 0.3
    // lifts 0.5 and drops 0.3, a net 0.2; under a ceiling that allows just 0.1, the drop is 0.1.
    const float stepLift = std::min(stepUp, lifted);
    if (glm::length(horizontal) > kTiny) Slide(p, horizontal, true, r.flags);
    const float drop = std::max(0.0f, -motion.y) + stepLift;
    if (drop > 0) {
        const Vector3 n = Sweep(p, Vector3(0, -drop, 0), fraction);
        if (glm::length(n) > 0.5f) {
            if (n.y > 0) r.flags |= CollisionFlags::Below;
            // The slide below runs without flattening: an upright wall normal is at right angles
            // to a vertical fall and could not turn it downhill.
            if (n.y < std::cos(glm::radians(slopeLimit))) {
                r.steepLanding = true;
                // Too steep to stand on: the rest of the fall slides down along it.
                Slide(p, Vector3(0, -drop * (1 - fraction), 0), false, r.flags);
            }
        }
    }
    r.position = p;
    return r;
}

// Tests the surface straight below the capsule's centre with a small ball, as the capsule itself
// may be resting on an edge off to the side. The reach goes 0.05 m beyond the bottom and the skin:
// height 2 at scale 1 with a skin of 0.02 gives 1.07.
bool CharacterController::WalkableGroundUnder(const Vector3& p) const {
    const float halfHeight = std::max(height_ * 0.5f, radius_) * std::abs(transform().lossyScale().y);
    const float reach = halfHeight + skinWidth + 0.05f;
    btSphereShape probe(0.05f);
    const PhysicsWorld::SweepHit h = world_->SweepMover(*this, probe, At(p), At(p - Vector3(0, reach, 0)));
    return h.fraction < 1 && h.normal.y >= std::cos(glm::radians(slopeLimit));
}

int CharacterController::Move(const Vector3& motion) {
    const float dt = engine().time().deltaTime();
    if (!registered() || !world_ || !shape_) {
        transform().Translate(motion);
        velocity_ = dt > 0 ? motion / dt : Vector3(0, 0, 0);
        return CollisionFlags::None;
    }
    if (glm::length(motion) < minMoveDistance) return flags_;
    const Vector3 startPosition = transform().position();
    world_->MoverMoved(*this);
    const Vector3 offset = FromBt(world_->ColliderWorldTransform(*this).getOrigin()) - startPosition;
    Vector3 start = startPosition + offset;
    // Something moved into the capsule since the last move: step out of it first.
    for (int i = 0; i < 3; ++i) {
        Vector3 push;
        if (!world_->MoverPenetration(*this, push)) break;
        // The added skinWidth restores the usual gap, so the sweeps below do not start in contact.
        // The loop repeats because leaving one collider can lead into another.
        start += push + (glm::length(push) > kTiny ? glm::normalize(push) * skinWidth : Vector3(0));
        transform().SetPosition(start - offset);
        world_->MoverMoved(*this);
    }
    const bool horizontal = std::abs(motion.x) > kTiny || std::abs(motion.z) > kTiny;
    const float stepUp = horizontal && grounded_ ? stepOffset : 0;
    Pass r = Attempt(start, motion, stepUp);
    // A step that ends up on a surface too steep to stand on (a ramp, not a kerb) is not taken.
    if (stepUp > 0 && r.steepLanding && r.position.y > start.y + 1e-3f && !WalkableGroundUnder(r.position)) {
        // Attempt works on its own copy of the position and stores no flags, so it can run again
        // from the same start.
        r = Attempt(start, motion, 0);
    }
    const Vector3 end = r.position - offset;
    transform().SetPosition(end);
    world_->MoverMoved(*this);
    flags_ = r.flags;
    grounded_ = (flags_ & CollisionFlags::Below) != 0;
    velocity_ = dt > 0 ? (end - startPosition) / dt : Vector3(0, 0, 0);
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = engine().time().deltaTime();
    const float g = world_ ? world_->gravity().y : -9.81f;
    // On the ground the fall speed restarts at one frame of gravity, not at 0, so the move keeps a
    // downward part for Attempt to sweep. In the air it builds up: with 0.02 s frames and -9.81 it
    // goes from -0.196 to -0.392 m/s.
    fallSpeed_ = grounded_ ? g * dt : fallSpeed_ + g * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return grounded_;
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::CharacterController, "CharacterController")
