#pragma once

#include "platform/math/types.h"
#include "platform/scene/change_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/navigation_geometry.h"

#include <memory>
#include <string>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace platform {

class CharacterController;
class GameObject;
class PhysicsWorld;
class Rigidbody;
struct CollisionTag;

// World-space axis-aligned box.
struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// The base of every collision shape on a scene object. A solid collider below a Rigidbody's object (up to the
// next object with its own body) is part of that body; otherwise it is static, or moves with a capsule mover
// it sits under. Triggers never block anything and are invisible to queries; they report overlaps (see
// PhysicsWorld). The layer is the object's layer.
//
// Settings may be changed at run time through their setters; the world picks the change up at the next
// physics step (and only for the colliders that changed).
class Collider : public Component, public NavigationGeometry, private ChangeListener {
  public:
    ~Collider() override;

    bool navigationMarked = false;  // "navigationStatic": goes into the navigation mesh (read at the bake)

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    float friction() const { return friction_; }  // material friction, 0..1 and above
    void SetFriction(float friction);

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void OnFieldsChanged() override { SettingsChanged(); }

    int layer() const;
    // The body this collider belongs to, or nullptr for a static or mover-attached collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    // The object of the body or capsule mover this collider moves with; nullptr while it is static.
    GameObject* carrierObject() const { return carrier_; }
    // World bounds of the shape as placed now (from the transform; zero-sized before the first placement).
    Bounds bounds() const;
    // Whether the shape as placed now touches a sphere, by the same exact test as Physics::OverlapSphere
    // (false while the collider is out of the world). Reads the transform, so it sees moves made since the
    // last step.
    bool TouchesSphere(const Vector3& center, float radius) const;
    bool registered() const { return registered_; }

    bool navigationStatic() const override { return navigationMarked; }

    // Engine-internal ------------------------------------------------------------------------------------
    // The shape at the given world scale, or nullptr when the settings make none (already reported).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // The shape's offset from the object's origin in the object's own frame, before the object's scale.
    virtual Vector3 ShapeCenter() const = 0;
    // Every value the shape depends on, to notice run-time changes cheaply.
    virtual void AppendShapeKey(std::vector<float>& key) const = 0;
    // The capsule mover is a collider that moves itself; every other collider is placed from its transform.
    virtual bool isMover() const { return false; }

  protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // Reports a bad setting once per registration ("<path>: <Type>.<field> ...").
    void ReportBad(const std::string& field, const std::string& problem) const;
    // Every setter that changes the shape or how it takes part calls this, so the world looks at the
    // collider again at the next step.
    void SettingsChanged();

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;
    friend class CharacterController;

    // While registered, the world hears of the moves and structure changes of this collider's object.
    void OnWorldMoved() override;
    void OnStructureChanged() override;
    static constexpr size_t kNotQueued = static_cast<size_t>(-1);

    bool trigger_ = false;
    float friction_ = 0.6f;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object; none while part of a body's compound
    std::unique_ptr<CollisionTag> tag_;
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;            // in the body's compound
    const void* mover_ = nullptr;    // what it moves with (the body or the capsule mover), as a key
    GameObject* carrier_ = nullptr;  // that body's or mover's object
    uint64_t id_ = 0;  // registration order, kept across reactivation: the stable key of notifications
    size_t listIndex_ = 0;
    size_t ancestryKey_ = 0;
    Matrix4 syncedWorld_{0.0f};
    // What the shape was built from: its values, world scale, trigger flag, layer.
    std::vector<float> shapeKey_;
    float appliedFriction_ = -1;
    size_t movedSlot_ = kNotQueued;    // in the world's list of colliders moved since the last sync
    size_t changedSlot_ = kNotQueued;  // in its list of colliders to look at again at the next refresh
    bool structureNoted_ = false;      // ancestry, world scale or layer changed since the last refresh
    bool registered_ = false;
};

}  // namespace platform
