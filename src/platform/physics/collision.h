#pragma once

#include "platform/math/types.h"
#include "platform/physics/contact_point.h"

#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter receives. Valid only during the call: keep values, not the pointers.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* thisCollider = nullptr;
    // This side's velocity minus the other side's, both taken before the contact was resolved.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;  // at least one

    const ContactPoint& GetContact(size_t index) const { return contacts[index]; }
    size_t contactCount() const { return contacts.size(); }
};

}  // namespace platform
