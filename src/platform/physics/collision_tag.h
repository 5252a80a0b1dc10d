#pragma once

namespace platform {

class Collider;
class Rigidbody;
struct KinematicGroup;

// Stored as the user pointer of every Bullet collision object we make, so pair filters, queries and the
// contact pass can tell what an object is without asking the scene. Kept current by the physics world.
struct CollisionTag {
    Collider* collider = nullptr;     // a collider's own object (static, trigger or capsule mover)
    Rigidbody* body = nullptr;        // a body's compound of solid colliders
    KinematicGroup* group = nullptr;  // the one object standing in for a tree of kinematic bodies
    const void* mover = nullptr;      // the body or capsule mover this object moves with; nullptr if static
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // moved by the simulation (a non-kinematic body)
    bool empty = false;    // a body with no solid collider: touches nothing
    bool moving() const { return mover != nullptr; }
};

}  // namespace platform
