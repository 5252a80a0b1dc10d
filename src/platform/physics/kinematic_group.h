#pragma once

#include "platform/physics/collision_tag.h"

#include <cstddef>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;
class Rigidbody;

// A tree of kinematic bodies on one layer (an animated character's bones: hips, chest, head, limbs) stood
// in for by one Bullet object: a kinematic body whose compound holds every member's solid collider shape,
// placed where the transforms put them. A walking crowd then costs Bullet one set of bounds, one broadphase
// update and one kinematic velocity per character instead of one per bone, while rays, sweeps, overlaps,
// triggers and contacts still name the very bone collider they met (the compound's child index).
//
// The bones are placed lazily: each step moves only the object (with the top body) and marks the group
// stale; the compound's children are set from the bones' transforms when something first looks at them (a
// query, a sweep, a trigger or contact test whose bounds met the group's). The object's bounds are a fixed
// box round the top body that holds every pose the bones can take (their offsets along the hierarchy do not
// change, only their turns), so the broadphase never needs the bones either.
//
// The members keep their own Bullet bodies, out of the world while grouped; a member that turns dynamic
// (the ragdoll switches on), changes shape or layer, or leaves, breaks the group up and the bodies enter
// the world one by one, from the poses the animation gave them. Engine-internal, owned by the PhysicsWorld.
struct KinematicGroup {
    KinematicGroup();
    ~KinematicGroup();

    std::vector<Rigidbody*> members;            // the top body first, then the others in hierarchy order
    std::vector<Collider*> children;            // the compound's children, in child order
    std::unique_ptr<btCompoundShape> compound;  // bounds fixed at the reach of the bones
    std::unique_ptr<btRigidBody> object;
    CollisionTag tag;
    size_t listIndex = 0;  // in the world's group list
    const PhysicsWorld* world = nullptr;
    bool stale = true;  // the children are not where the bones are now

    // Places the children where the bones are now, once per step.
    void Freshen();

    Rigidbody& top() const { return *members.front(); }
    Collider* ColliderAt(int childIndex) const {
        return childIndex >= 0 && static_cast<size_t>(childIndex) < children.size() ? children[childIndex]
                                                                                    : nullptr;
    }
};

// Freshens the group behind a Bullet object's tag, if it is one: call it before Bullet reads the object's
// shape (a narrowphase test, a ray, a sweep).
void FreshenGroup(const CollisionTag* tag);

}  // namespace platform
