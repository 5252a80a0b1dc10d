#pragma once

#include "platform/math/types.h"
#include "platform/scene/change_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/field_type.h"

#include <memory>
#include <string_view>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class Joint;
class PhysicsWorld;
struct CollisionTag;
struct KinematicGroup;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous };
enum class RigidbodyInterpolation { None, Interpolate };

// Bits of Rigidbody::constraints.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 1;
    static constexpr int FreezePositionY = 1 << 2;
    static constexpr int FreezePositionZ = 1 << 3;
    static constexpr int FreezeRotationX = 1 << 4;
    static constexpr int FreezeRotationY = 1 << 5;
    static constexpr int FreezeRotationZ = 1 << 6;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::string_view names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
};
template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::string_view names[] = {"Discrete", "Continuous"};
};
template <>
struct EnumNames<RigidbodyInterpolation> {
    static constexpr std::string_view names[] = {"None", "Interpolate"};
};

// A simulated body. Its solid colliders are those on its object and on descendants without a body of their
// own. Kinematic bodies follow their transform (moving it moves them, pushing dynamic bodies); dynamic bodies
// drive it: the transform is written after every physics step, and moving the transform of a dynamic body
// teleports it. Gameplay reads position()/rotation(); with interpolation on, the transform shows a pose
// blended between the last two steps from rendering until the next frame begins.
//
// Each step: v <- (v + g * dt + a * dt) * clamp(1 - drag * dt, 0, 1), then x <- x + v * dt (contacts and
// joints permitting); a is the sum of Force / Acceleration added since the last step. The centre of mass is
// the object's origin.
//
// Settings (mass, isKinematic, constraints, ...) may be changed at any time; a method call on the body or
// the next step applies them.
class Rigidbody : public Component, private ChangeListener {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;             // kg
    float drag = 0;             // per second, linear
    float angularDrag = 0.05f;  // per second
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    // The simulated pose (for a kinematic body: its transform's).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports (no sweep, no velocity change).
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // An outward push from `center`: strength falls linearly from `force` at the centre to 0 at `radius`
    // (nothing beyond it); the direction runs from the centre lowered by `upwardsModifier` metres to the
    // body, so bodies are also lifted. No effect on kinematic bodies.
    void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // A body sleeps once it has moved less than Bullet's thresholds (0.8 m/s, 1 rad/s) for two seconds, with
    // everything it rests on or is jointed to; a sleeping body costs next to nothing in a step. It wakes when
    // something awake touches it, when the game moves it, sets its velocity or adds a force, torque or
    // impulse, when a body or collider near it leaves the world or moves (the floor under a stack goes), and
    // when a joint to it is made or broken. Code that pushes a body's Bullet object directly (a car's wheels)
    // calls WakeUp first. Kinematic bodies sleep too while their transform stays put, and wake when it moves;
    // the bones of a kinematic tree (an animated character) sleep and wake together, with the top one.
    bool IsSleeping() const;
    void WakeUp();

    const std::vector<Collider*>& solidColliders() const { return solid_; }
    // In the simulation and not kinematic (engine-internal).
    bool simulated() const { return inWorld_ && !appliedKinematic_; }
    // Simulated and not at rest: an asleep body whose resting pose is written and shown needs no work.
    bool moving() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Joint;

    // Applies changed settings now.
    void Sync();
    // Moves are found by comparing poses (the world writes most of them itself); a new layer is noted.
    void OnWorldMoved() override {}
    void OnStructureChanged() override { structureNoted_ = true; }

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> rb_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // the shape of a body without solid colliders
    std::unique_ptr<CollisionTag> tag_;
    std::vector<Collider*> solid_;  // compound children, in child order
    Vector3 pendingAcceleration_{0, 0, 0};
    Vector3 pendingAngularAcceleration_{0, 0, 0};
    Vector3 velocityBeforeSolve_{0, 0, 0};
    // The pose the world last wrote into the transform (as read back), to tell a game teleport from our own.
    Vector3 writtenPosition_{0, 0, 0};
    Quaternion writtenRotation_{1, 0, 0, 0};
    Vector3 previousPosition_{0, 0, 0};
    Quaternion previousRotation_{1, 0, 0, 0};
    bool showingInterpolated_ = false;
    // Asleep with its resting pose written back (and shown): the steps skip it until it wakes.
    bool settled_ = false;
    float appliedMass_ = -1;
    bool appliedKinematic_ = false;
    int appliedConstraints_ = 0;
    bool structureDirty_ = true;
    bool structureNoted_ = false;          // its object's layer (or ancestry) changed since the last refresh
    std::vector<Joint*> connectedJoints_;  // joints whose constraint holds this body
    uint64_t sweptStep_ = 0;               // the physics step whose fast-body pass last took this body
    bool direct_ = false;                  // simulated with its one collider's shape instead of the compound
    bool inWorld_ = false;
    // Stood in for by its kinematic group's object (its own Bullet body is then out of the world).
    KinematicGroup* group_ = nullptr;
    bool regroupQueued_ = false;
    bool registered_ = false;
    int depth_ = 0;
    size_t listIndex_ = 0;
    uint64_t id_ = 0;
};

}  // namespace platform
